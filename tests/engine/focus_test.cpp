// The focus of the keys on the interface: the reading order of a screen's controls, what next,
// previous and the arrows do, what using the focused control does, where the focus goes when the
// screen in front changes, a press of the pointer moving it, and when its ring shows.
#include <optional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/interface.h"
#include "platform/ui.h"

namespace enginetest {
namespace {

using eng::FocusMove;
using eng::GameObject;
using eng::Vec2;

GameObject& canvas(eng::Engine& e, const char* name, GameObject* parent = nullptr) {
    GameObject& o = e.CreateObject(name, parent);
    o.addComponent<eng::Canvas>();
    return o;
}
eng::Button& button(eng::Engine& e, GameObject& parent, const char* name, Vec2 centre) {
    auto& b = e.CreateObject(name, &parent).addComponent<eng::Button>();
    b.rect = {centre, {200, 100}};
    return b;
}
eng::Slider& slider(eng::Engine& e, GameObject& parent, const char* name, Vec2 centre, float max,
                    bool whole) {
    auto& s = e.CreateObject(name, &parent).addComponent<eng::Slider>();
    s.maxValue = max;
    s.wholeNumbers = whole;
    s.rect = {centre, {400, 60}};
    return s;
}

// A menu laid out out of order on the 1080 x 1920 screen (reference pixels from its centre):
//   row 0:  A (-200, 300)          B (200, 300)
//   row 1:        Volume 0..100 (50, 100)
//   row 2:  C (-300, -100)   [D cannot be used]   E (300, -95: a little off, the same row)
//   row 3:                            Sw (250, -300), a switch
// with a hidden button, a button under a nested canvas, and a second screen in front with X and Y.
class Focus : public EngineTest {
protected:
    void SetUp() override {
        loadScene([this](eng::Engine& e) {
            GameObject& m = canvas(e, "Menu");
            menu = &m;
            slider(e, m, "Sw", {250, -300}, 1, true);
            button(e, m, "E", {300, -95});
            button(e, m, "B", {200, 300}).AddListener([this] { clicks.emplace_back("B"); });
            button(e, m, "C", {-300, -100});
            button(e, m, "D", {0, -100}).interactable = false;
            button(e, m, "A", {-200, 300}).AddListener([this] { clicks.emplace_back("A"); });
            volume = &slider(e, m, "Volume", {50, 100}, 100, true);
            button(e, m, "Hidden", {0, -600}).gameObject().setActive(false);
            GameObject& nested = canvas(e, "Nested", &m);
            button(e, nested, "Elsewhere", {0, -800});
            GameObject& f = canvas(e, "Front");
            front = &f;
            button(e, f, "Y", {0, -200});
            button(e, f, "X", {0, 200});
        });
        engine.ui().setFocusScreens([this](std::vector<eng::FocusScreen>& out) {
            for (const eng::FocusScreen& s : open) {
                out.push_back(s);
            }
        });
        open = {{menu, true}};
    }
    std::string focused() {
        const GameObject* f = engine.ui().focused(engine);
        return f != nullptr ? f->name() : "";
    }
    void move(FocusMove m) { engine.ui().moveFocus(engine, m); }
    // A tap of the pointer at the centre of the named control.
    void tap(const std::string& name) {
        GameObject* target = nullptr;
        engine.forEachObject([&](GameObject& o) {
            if (o.name() == name) {
                target = &o;
            }
        });
        ASSERT_NE(target, nullptr) << name;
        const Vec2 at = eng::screenPointOf(engine, *target);
        eng::InputFrame f;
        f.pointer = {true, true, false, at};
        frame(f);
        f.pointer = {false, false, true, at};
        frame(f);
    }

    GameObject* menu = nullptr;
    GameObject* front = nullptr;
    eng::Slider* volume = nullptr;
    std::vector<eng::FocusScreen> open;
    std::vector<std::string> clicks;
};

TEST_F(Focus, NextGoesThroughTheUsableControlsInReadingOrderAndWraps) {
    EXPECT_EQ(focused(), "A"); // the screen came to the front: its first control
    std::vector<std::string> seen;
    for (int i = 0; i < 7; ++i) {
        move(FocusMove::Next);
        seen.push_back(focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"B", "Volume", "C", "E", "Sw", "A", "B"}));
    move(FocusMove::Previous);
    move(FocusMove::Previous);
    EXPECT_EQ(focused(), "Sw"); // back past the first to the last
}

TEST_F(Focus, TheArrowsGoToTheNeighbourInTheRowOrTheNearestOfTheNextRow) {
    struct Case {
        const char* from;
        FocusMove move;
        const char* to;
    };
    for (const Case& c : {Case{"A", FocusMove::Right, "B"}, Case{"B", FocusMove::Right, "B"}, // at the edge
                          Case{"B", FocusMove::Left, "A"}, Case{"A", FocusMove::Up, "A"},
                          Case{"A", FocusMove::Down, "Volume"}, Case{"B", FocusMove::Down, "Volume"},
                          Case{"Volume", FocusMove::Down, "E"}, // 250 across, C is 350
                          Case{"Volume", FocusMove::Up, "B"}, Case{"C", FocusMove::Right, "E"}, // over D
                          Case{"C", FocusMove::Down, "Sw"}, Case{"Sw", FocusMove::Up, "E"},
                          Case{"Sw", FocusMove::Down, "Sw"}, Case{"Sw", FocusMove::Left, "Sw"}}) {
        tap(c.from);
        ASSERT_EQ(focused(), c.from);
        move(c.move);
        EXPECT_EQ(focused(), c.to) << "from " << c.from;
    }
}

TEST_F(Focus, UsingTheFocusedControlDoesWhatATapDoes) {
    engine.ui().activateFocused(engine); // A
    move(FocusMove::Next);
    engine.ui().activateFocused(engine); // B
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B"}));

    tap("Sw");
    eng::Slider& sw = *engine.ui().focused(engine)->getComponent<eng::Slider>();
    const float flipped = sw.value();
    engine.ui().activateFocused(engine);
    EXPECT_EQ(sw.value(), 1 - flipped);
    EXPECT_FALSE(engine.ui().stepFocusedSlider(engine, 1)) << "a switch is flipped, not stepped";

    // a slider that is no switch moves a tenth of its range a step, and stops at its ends
    move(FocusMove::Up);
    move(FocusMove::Up);
    ASSERT_EQ(focused(), "Volume");
    volume->setValue(50);
    engine.ui().activateFocused(engine);
    EXPECT_EQ(volume->value(), 50);
    struct Step {
        int direction;
        float value;
    };
    for (const Step& s : {Step{-1, 40}, Step{1, 50}, Step{1, 60}, Step{1, 70}, Step{1, 80}, Step{1, 90},
                          Step{1, 100}, Step{1, 100}}) {
        EXPECT_TRUE(engine.ui().stepFocusedSlider(engine, s.direction));
        EXPECT_EQ(volume->value(), s.value);
    }
}

TEST_F(Focus, AScreenInFrontTakesTheFocusAndGivesItBackWhenItCloses) {
    move(FocusMove::Next); // B
    open.push_back({front, true});
    EXPECT_EQ(focused(), "X");
    move(FocusMove::Next);
    EXPECT_EQ(focused(), "Y");
    tap("B"); // behind the front screen: the press clicks, the focus stays
    EXPECT_EQ(focused(), "Y");
    open.pop_back();
    EXPECT_EQ(focused(), "B") << "back where it was";
    open.push_back({front, true});
    EXPECT_EQ(focused(), "X") << "a screen that opens again starts on its first control";

    open.clear();
    EXPECT_EQ(focused(), "");
    move(FocusMove::Next); // no screen: nothing to move to
    EXPECT_EQ(focused(), "");
    // a screen that starts on none: the focus comes with the first move
    open = {{menu, false}};
    EXPECT_EQ(focused(), "");
    move(FocusMove::Previous);
    EXPECT_EQ(focused(), "Sw");
}

TEST_F(Focus, WhenTheFocusedControlGoesTheOneThatTookItsPlaceHasTheFocus) {
    move(FocusMove::Next); // B
    engine.ui().focused(engine)->getComponent<eng::Button>()->interactable = false;
    EXPECT_EQ(focused(), "Volume");
    engine.ui().focused(engine)->setActive(false);
    EXPECT_EQ(focused(), "C");
    tap("Sw"); // the last one
    engine.ui().focused(engine)->setActive(false);
    EXPECT_EQ(focused(), "E");
    for (const char* next : {"C", "A"}) { // the last one's place goes to the one before it
        engine.ui().focused(engine)->setActive(false);
        EXPECT_EQ(focused(), next);
    }
    engine.ui().focused(engine)->setActive(false);
    EXPECT_EQ(focused(), "") << "nothing left to take it";
}

TEST_F(Focus, APressMovesTheFocusAndHidesTheRingWhichKeysShowAgain) {
    EXPECT_FALSE(engine.ui().focusRing(engine)) << "nothing was pressed yet";
    move(FocusMove::Next);
    std::optional<eng::Control> ring = engine.ui().focusRing(engine);
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->min, (Vec2{640, 1210})); // B: 200 x 100 at (740, 1260)
    EXPECT_EQ(ring->max, (Vec2{840, 1310}));

    tap("C");
    EXPECT_EQ(focused(), "C");
    EXPECT_FALSE(engine.ui().focusRing(engine));
    tap("D"); // cannot be used: the focus stays
    EXPECT_EQ(focused(), "C");
    eng::InputFrame f;
    f.pointer = {true, true, false, {540, 100}}; // on nothing
    frame(f);
    EXPECT_EQ(focused(), "C");

    engine.ui().showFocusRing();
    ring = engine.ui().focusRing(engine);
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->min, (Vec2{140, 810}));
}

} // namespace
} // namespace enginetest
