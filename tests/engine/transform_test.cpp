// Transforms: world and local poses, re-parenting, child lookup by path, sibling order, angles.
#include "tests/engine/engine_fixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

// The tolerance is absolute and applies to each axis, since turning by sines and cosines seldom
// gives exact floats. A failure is reported at a line in this helper, so loops add a SCOPED_TRACE
// to name their case.
void expectNear(eng::Vec3 a, eng::Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Angles compared on the circle, so 359.9999 matches 0.
float angleGap(float a, float b) {
    // The gap is first wrapped below 360 and then taken the short way round, so the result lies
    // between 0 and 180. For 270 against -90 the difference is 360, which wraps to 0.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

class Transforms : public EngineTest {
protected:
    // The parent is moved, turned and scaled so that a step left out or done in the wrong order
    // changes the child's world position. The third object has no turn and unit scale, which keeps
    // the numbers simple after a move under it.
    void SetUp() override {
        parent = &engine.CreateObject("parent");
        parent->transform().setPosition({1, 2, 0});
        parent->transform().setEulerAngles({0, 0, 90});
        parent->transform().setLocalScale({2, 2, 2});
        child = &engine.CreateObject("child", parent);
        child->transform().setLocalPosition({1, 0, 0});
        other = &engine.CreateObject("other");
        other->transform().setPosition({-5, 0, 0});
    }
    eng::GameObject *parent = nullptr, *child = nullptr, *other = nullptr;
};

TEST_F(Transforms, WorldPoseComposesTheParentsPoseAndScale) {
    // (1, 0) scaled by 2, turned by 90 degrees, moved to (1, 2)
    expectNear(child->transform().position(), {1, 4, 0});
    // This is the parent's own position, so the local position has to be zero.
    child->transform().setPosition({1, 2, 0});
    expectNear(child->transform().localPosition(), {0, 0, 0});
    // The inverse goes backwards through the pose: the offset from the parent is (2, 0), turned
    // back by 90 degrees it is (0, -2), and divided by the scale of 2 it is (0, -1).
    child->transform().setPosition({3, 2, 0});
    expectNear(child->transform().localPosition(), {0, -1, 0});
    // About one axis the angles add up: 90 from the parent and 45 here make 135. Written the other
    // way, a world angle of 180 leaves 180 - 90 = 90 as the local one.
    child->transform().setLocalEulerAngles({0, 0, 45});
    EXPECT_NEAR(child->transform().eulerAngles().z, 135, 1e-3);
    child->transform().setEulerAngles({0, 0, 180});
    EXPECT_NEAR(child->transform().localEulerAngles().z, 90, 1e-3);
    expectNear(child->transform().lossyScale(), {2, 2, 2});
    // Scaling gives (6, -2, 4), turning gives (2, 6, 4) and moving gives (3, 8, 4); the inverse
    // must undo these in reverse order to get back to the start.
    expectNear(parent->transform().inverseTransformPoint(parent->transform().transformPoint({3, -1, 2})),
               {3, -1, 2});
}

TEST_F(Transforms, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    child->transform().setLocalEulerAngles({0, 0, 30});
    const eng::Vec3 world = child->transform().position();
    // By default the local pose is rewritten to hold the world pose. The new parent has unit
    // scale, so the child's local scale must become 2, and its angle stays at 90 + 30 = 120.
    child->transform().setParent(other);
    expectNear(child->transform().position(), world);
    EXPECT_NEAR(child->transform().eulerAngles().z, 120, 1e-3);
    expectNear(child->transform().localScale(), {2, 2, 2}); // the world scale is kept too
    EXPECT_EQ(parent->transform().childCount(), 0);
    EXPECT_EQ(other->transform().child(0), child);

    child->transform().setParent(nullptr);
    expectNear(child->transform().position(), world);
    EXPECT_EQ(child->transform().parent(), nullptr);

    // As a root the child had equal local and world positions, (1, 4, 0). Without keepWorld that
    // local value is left alone and now reads against the parent, so the child moves in the world.
    child->transform().setParent(parent, /*keepWorld=*/false);
    expectNear(child->transform().localPosition(), world); // the local pose stays as it was
}

// A world pose read once is kept until the transform or a parent changes: every way of changing one
// up the hierarchy shows in the next read, exactly as working it out afresh gives it.
TEST_F(Transforms, AWorldPoseReadBeforeAParentChangesIsWorkedOutAgainAfter) {
    // Three levels deep, so that a change at the top has to reach an object that is not its direct
    // child.
    eng::GameObject& grandchild = engine.CreateObject("grandchild", child);
    grandchild.transform().setLocalPosition({0, 1, 0});
    grandchild.transform().setLocalEulerAngles({0, 0, 30});
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    // The changes add up: each case starts from the pose the one before it left. The parent's
    // cases must come first, because later ones move the middle object away from that parent and
    // its changes would no longer reach the grandchild.
    const std::vector<Case> cases{
        {"the parent's local position",
         [&] {
             parent->transform().setLocalPosition({3, -1, 0});
         }},
        {"the parent's world position",
         [&] {
             parent->transform().setPosition({0, 5, 0});
         }},
        {"the parent's rotation",
         [&] {
             parent->transform().setEulerAngles({0, 0, 45});
         }},
        {"the parent's local rotation",
         [&] {
             parent->transform().setLocalEulerAngles({0, 0, -60});
         }},
        {"the parent's scale",
         [&] {
             parent->transform().setLocalScale({3, 3, 3});
         }},
        {"the middle one's place",
         [&] {
             child->transform().setLocalPosition({2, 2, 0});
         }},
        {"the middle one's new parent",
         [&] {
             // Keeping the world pose here would leave the grandchild where it was, and the check
             // that its position has changed would fail.
             child->transform().setParent(other, false);
         }},
        {"the middle one's parent let go",
         [&] {
             child->transform().setParent(nullptr, false);
         }},
        {"the object's own place",
         [&] {
             grandchild.transform().setLocalPosition({1, 1, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Without this read there would be no kept pose that could go stale, and the case would
        // prove nothing.
        const eng::Vec3 before = grandchild.transform().position(); // read, and so kept
        (void)grandchild.transform().rotation();
        c.apply();
        const eng::Transform* p = grandchild.transform().parent() != nullptr
                                      ? &grandchild.transform().parent()->transform()
                                      : nullptr;
        // Worked out from the current parent and the local position, without asking the object for
        // its own world position. A root has no parent to apply, so its local position is the
        // world one.
        const eng::Vec3 fresh = p != nullptr ? p->transformPoint(grandchild.transform().localPosition())
                                             : grandchild.transform().localPosition();
        const eng::Vec3 now = grandchild.transform().position();
        // Compared exactly and not within a tolerance: a kept pose has to give the very floats
        // that working it out gives.
        EXPECT_TRUE(now.x == fresh.x && now.y == fresh.y && now.z == fresh.z);
        EXPECT_FALSE(now.x == before.x && now.y == before.y) << "the kept position was read";
        const eng::Quat turned = grandchild.transform().rotation();
        // The parent's rotation stands on the left, so the local turn is applied first; quaternion
        // products depend on this order.
        const eng::Quat freshTurn = p != nullptr ? p->rotation() * grandchild.transform().localRotation()
                                                 : grandchild.transform().localRotation();
        EXPECT_TRUE(turned.x == freshTurn.x && turned.y == freshTurn.y && turned.z == freshTurn.z &&
                    turned.w == freshTurn.w);
    }
    // the world rotation is kept while only places change, and worked out again for its own turn
    grandchild.transform().setParent(child, false);
    const eng::Quat kept = grandchild.transform().rotation();
    parent->transform().setLocalPosition({7, 7, 0});
    EXPECT_TRUE(eng::sameBits(grandchild.transform().rotation(), kept));
    grandchild.transform().setLocalEulerAngles({0, 0, 75});
    const eng::Quat turned = grandchild.transform().rotation();
    const eng::Quat fresh = child->transform().rotation() * grandchild.transform().localRotation();
    EXPECT_TRUE(eng::sameBits(turned, fresh));
    EXPECT_FALSE(eng::sameBits(turned, kept));
}

TEST_F(Transforms, ReparentingUnderAnInactiveParentDeactivatesInHierarchy) {
    Probe& p = addProbe(*child, events, "p");
    other->setActive(false);
    // Removes what adding the probe has logged, so the lists below hold only the effects of
    // re-parenting.
    events.clear();
    // The child's own active flag is untouched. Only its state in the hierarchy follows the new
    // parent, which is why moving it back to the root enables the probe again without a setActive
    // call.
    child->transform().setParent(other);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_THAT(events, ElementsAre("p.disable"));
    child->transform().setParent(nullptr);
    EXPECT_THAT(events, ElementsAre("p.disable", "p.enable"));
    EXPECT_TRUE(p.isActiveAndEnabled());
}

TEST_F(Transforms, AParentCannotMoveUnderItsOwnDescendant) {
    trace.clear();
    // Accepting this would close a loop in the hierarchy. The call is refused, both parent links
    // stay as they were and one line is logged; an object made its own parent is refused the same
    // way, hence two lines in all.
    parent->transform().setParent(child);
    EXPECT_EQ(parent->transform().parent(), nullptr);
    EXPECT_EQ(child->transform().parent(), parent);
    parent->transform().setParent(parent);
    EXPECT_EQ(parent->transform().parent(), nullptr);
    EXPECT_EQ(logLines().size(), 2u);
}

TEST_F(Transforms, FindByPathFollowsChildNames) {
    eng::GameObject& block = engine.CreateObject("Block", child);
    eng::GameObject& base = engine.CreateObject("Base", &block);
    eng::GameObject& train = engine.CreateObject("train", &base);
    // Each name is looked up among the direct children of the object found so far, starting below
    // the one asked. A missing name at any step, even after a partial match, gives null.
    EXPECT_EQ(child->transform().find("Block/Base/train"), &train);
    EXPECT_EQ(child->transform().find("Block/Base"), &base);
    EXPECT_EQ(child->transform().find("Block/Nothing/train"), nullptr);
    EXPECT_EQ(child->transform().find("Block/Base/train/deeper"), nullptr);
    EXPECT_EQ(parent->transform().find("Block"), nullptr) << "only children, not deeper descendants";
    base.setActive(false);
    EXPECT_EQ(child->transform().find("Block/Base/train"), &train) << "inactive children are found";
}

TEST_F(Transforms, SetAsFirstSiblingMovesTheChildToTheFront) {
    eng::GameObject& b = engine.CreateObject("b", parent);
    eng::GameObject& c = engine.CreateObject("c", parent);
    // The others keep their order and shift back by one: child, b, c becomes c, child, b. An index
    // past the end gives null.
    c.transform().setAsFirstSibling();
    EXPECT_EQ(parent->transform().child(0), &c);
    EXPECT_EQ(parent->transform().child(1), child);
    EXPECT_EQ(parent->transform().child(2), &b);
    EXPECT_EQ(parent->transform().child(3), nullptr);
}

struct EulerCase {
    eng::Vec3 written;
};
// Rotations need no engine, so this suite does without the scene fixture.
class EulerAngles : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerAngles, ReadBackAsWritten) {
    const eng::Vec3 w = GetParam().written;
    const eng::Vec3 r = eng::Quat::fromEuler(w).euler();
    // Compared on the circle because an angle may come back in another form: -90 is read as 270.
    EXPECT_LT(angleGap(r.x, w.x), 1e-3f) << r.x;
    EXPECT_LT(angleGap(r.y, w.y), 1e-3f) << r.y;
    EXPECT_LT(angleGap(r.z, w.z), 1e-3f) << r.z;
    // The z angle must come back within 0 to 360, with 360 itself left out, whatever sign was
    // written.
    EXPECT_GE(r.z, 0.0f);
    EXPECT_LT(r.z, 360.0f);
}

// The x angles stay within 90 degrees either side of zero. At 90 exactly the turns about y and z
// fall together, and the written angles could no longer be told apart; 89 tests close to that
// point.
INSTANTIATE_TEST_SUITE_P(Angles, EulerAngles,
                         ::testing::Values(EulerCase{{0, 0, 0}}, EulerCase{{0, 0, 90}},
                                           EulerCase{{0, 0, 180}}, EulerCase{{0, 0, 270}},
                                           EulerCase{{0, 0, -90}}, EulerCase{{30, 0, 0}},
                                           EulerCase{{0, 45, 0}}, EulerCase{{10, 20, 30}},
                                           EulerCase{{-60, 200, 315}}, EulerCase{{89, 0, 10}}));

TEST(Rotation, HeadingTurnsTheRightAxis) {
    struct Case {
        float heading;
        eng::Vec3 right;
    };
    // A positive heading turns x towards y, so 90 degrees takes (1, 0, 0) to (0, 1, 0).
    for (Case c : {Case{0, {1, 0, 0}}, Case{90, {0, 1, 0}}, Case{180, {-1, 0, 0}}, Case{270, {0, -1, 0}}}) {
        SCOPED_TRACE(c.heading);
        expectNear(eng::Quat::fromEuler({0, 0, c.heading}).rotate({1, 0, 0}), c.right);
    }
}

TEST_F(Transforms, LookAtTurnsTheForwardAxisToTheTarget) {
    auto& t = other->transform();
    t.lookAt({-5, 0, 5});
    expectNear(t.forward(), {0, 0, 1});
    expectNear(t.up(), {0, 1, 0});
    // The target is straight overhead, where forward runs along the world's up axis and no upright
    // direction is left to keep, so only forward is checked.
    t.lookAt({-5, 3, 0});
    expectNear(t.forward(), {0, 1, 0});
    // The direction (5, 0, 5) is level, so up must be y again; the steep look before it leaves no
    // tilt behind.
    t.lookAt({0, 0, 5});
    expectNear(t.forward(), eng::Vec3{5, 0, 5}.normalized());
    EXPECT_NEAR(t.up().y, 1, 1e-4) << "the up axis stays upright";
    const eng::Quat before = t.rotation();
    // Looking at its own position gives a zero vector, which cannot be normalized, so the rotation
    // has to stay exactly as it was.
    t.lookAt(t.position());
    EXPECT_EQ(t.rotation(), before) << "no direction: no turn";
}

} // namespace
} // namespace enginetest
