// The navigation agent: a straight walk at its speed toward its destination, facing the way it goes,
// and a stop within its stopping distance.
#include "engine_fixture.h"

#include "platform/nav.h"

namespace enginetest {
namespace {

class NavAgentTest : public EngineTest {
protected:
    eng::NavAgent& walker() { return *engine.FindObjectOfType<eng::NavAgent>(); }
    void SetUp() override {
        loadScene([](eng::Engine& e) { e.CreateObject("Walker").addComponent<eng::NavAgent>().speed = 2; });
    }
};

TEST_F(NavAgentTest, WalksStraightAtItsSpeedFacingItsWayAndStopsWhereItArrives) {
    eng::NavAgent& a = walker();
    EXPECT_EQ(a.velocity(), eng::Vec3{});
    a.SetDestination({0, 3, 0});
    frames(30); // half a second: one unit up
    EXPECT_NEAR(a.transform().position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(a.transform().position().x, 0.0f, 1e-6f);
    EXPECT_NEAR(a.velocity().y, 2.0f, 1e-3f);
    EXPECT_NEAR(a.transform().eulerAngles().z, 90, 1e-3); // its x axis the way it walks
    frames(60);
    // it stops on reaching the stopping distance, short of the destination and never past it
    EXPECT_FALSE(a.hasDestination());
    EXPECT_NEAR(a.transform().position().y, 3, a.stoppingDistance);
    EXPECT_LE(a.transform().position().y, 3);
    EXPECT_EQ(a.velocity(), eng::Vec3{});
}

TEST_F(NavAgentTest, WithinItsStoppingDistanceItHasArrivedAndWithNoSpeedItStands) {
    eng::NavAgent& a = walker();
    a.stoppingDistance = 0.5f;
    a.SetDestination({0.4f, 0, 0});
    frame();
    EXPECT_FALSE(a.hasDestination());
    EXPECT_EQ(a.transform().position(), eng::Vec3{});
    a.speed = 0;
    a.SetDestination({-5, 0, 0});
    frames(10);
    EXPECT_EQ(a.transform().position(), eng::Vec3{});
    EXPECT_EQ(a.velocity(), eng::Vec3{});
    EXPECT_TRUE(a.hasDestination()); // it walks on once it has a speed again
    a.speed = 3;
    frames(60);
    EXPECT_NEAR(a.transform().position().x, -3.0f, 1e-3f);
    EXPECT_NEAR(a.transform().eulerAngles().z, 180, 1e-3);
}

} // namespace
} // namespace enginetest
