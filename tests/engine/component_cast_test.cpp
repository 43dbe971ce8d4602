// Looking a component up as a class gives what dynamic_cast gives, for the first look and every one
// after, for a class, its base and an unrelated class, and with more classes met than the lookup keeps.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/component.h"

namespace {

struct Base : eng::ComponentOf<Base> {};
struct Derived : eng::ComponentOf<Derived, Base> {};
struct Other : eng::ComponentOf<Other> {};
template <int Group, int N> struct Many : eng::ComponentOf<Many<Group, N>> {};

// One of each Many<Group, N>, in groups of 150 (a longer fold is too deep for some compilers).
template <int Group, int... N>
void addMany(std::vector<std::unique_ptr<eng::Component>>& out, std::integer_sequence<int, N...>) {
    (out.push_back(std::make_unique<Many<Group, N>>()), ...);
}

TEST(ComponentAs, GivesWhatDynamicCastGivesOnEveryLook) {
    Base base;
    Derived derived;
    Other other;
    for (int look = 0; look < 3; ++look) {
        SCOPED_TRACE(look);
        EXPECT_EQ(eng::componentAs<Base>(&base), &base);
        EXPECT_EQ(eng::componentAs<Base>(&derived), static_cast<Base*>(&derived));
        EXPECT_EQ(eng::componentAs<Base>(&other), nullptr);
        EXPECT_EQ(eng::componentAs<Derived>(&base), nullptr);
        EXPECT_EQ(eng::componentAs<Derived>(&derived), &derived);
        EXPECT_EQ(eng::componentAs<const Other>(&other), &other);
        EXPECT_EQ(eng::componentAs<Other>(nullptr), nullptr);
    }
    // three hundred classes, more than the lookup remembers: the ones it cannot keep are asked anew
    std::vector<std::unique_ptr<eng::Component>> many;
    addMany<0>(many, std::make_integer_sequence<int, 150>{});
    addMany<1>(many, std::make_integer_sequence<int, 150>{});
    for (int look = 0; look < 2; ++look) {
        for (const auto& c : many) {
            ASSERT_EQ(eng::componentAs<Base>(c.get()), nullptr);
        }
        EXPECT_EQ((eng::componentAs<Many<0, 0>>(many[0].get())), many[0].get());
        EXPECT_EQ((eng::componentAs<Many<1, 149>>(many[299].get())), many[299].get());
        EXPECT_EQ((eng::componentAs<Many<1, 149>>(many[298].get())), nullptr);
        EXPECT_EQ(eng::componentAs<Base>(&derived), static_cast<Base*>(&derived));
    }
}

} // namespace
