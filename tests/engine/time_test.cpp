// Frame time, fixed steps under a time scale and after a stall, and input sampled once a frame.
#include "tests/engine/engine_fixture.h"

namespace enginetest {
namespace {

// Logs deltaTime from both kinds of step, and overwrites the input flags on every update, so they
// describe the latest frame alone.
struct Clock : eng::ComponentOf<Clock> {
    std::vector<float> fixedDeltas, frameDeltas;
    bool pressedSeen = false, heldSeen = false, releasedSeen = false, keySeen = false;
    eng::Vec2 pointer;
    void fixedUpdate() override { fixedDeltas.push_back(engine().time().deltaTime); }
    void update() override {
        frameDeltas.push_back(engine().time().deltaTime);
        const eng::Input& in = engine().input();
        pressedSeen = in.GetMouseButtonDown();
        heldSeen = in.GetMouseButton();
        releasedSeen = in.GetMouseButtonUp();
        keySeen = in.GetKeyDown("R");
        pointer = in.mousePosition();
    }
};

class Timing : public EngineTest {
protected:
    void SetUp() override {
        loadScene([&](eng::Engine& e) { clock = &e.CreateObject("clock").addComponent<Clock>(); });
        // Drops anything recorded while the scene loaded, so that the counts below start from
        // zero.
        clock->fixedDeltas.clear();
        clock->frameDeltas.clear();
    }
    Clock* clock = nullptr;
};

// Sixty frames make one second, and at 50 fixed steps a second a step lasts 0.02 s. Most frames
// therefore run one fixed step and some run none.
TEST_F(Timing, FiftyFixedStepsASecondAtSixtyFramesASecond) {
    frames(60);
    EXPECT_EQ(clock->fixedDeltas.size(), 50u);
    for (float d : clock->fixedDeltas) {
        ASSERT_EQ(d, eng::Time::kFixedStep) << "inside a fixed step the frame time reads as the step";
    }
    EXPECT_FLOAT_EQ(clock->frameDeltas.back(), static_cast<float>(kFrame));
}

TEST_F(Timing, ATimeScaleSlowsGameTimeAndFixedStepsButNotRealTime) {
    engine.time().timeScale = 0.5f;
    const double t0 = engine.time().time, real0 = engine.time().realtimeSinceStartup;
    frames(60);
    // One real second at half speed is 0.5 s of game time, and 0.5 / 0.02 = 25 steps.
    EXPECT_EQ(clock->fixedDeltas.size(), 25u);
    EXPECT_NEAR(engine.time().time - t0, 0.5, 1e-5);
    EXPECT_NEAR(engine.time().realtimeSinceStartup - real0, 1.0, 1e-9);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, static_cast<float>(kFrame));
    EXPECT_FLOAT_EQ(engine.time().deltaTime, static_cast<float>(kFrame * 0.5));

    engine.time().timeScale = 0;
    clock->fixedDeltas.clear();
    const double t1 = engine.time().time;
    frames(30);
    EXPECT_TRUE(clock->fixedDeltas.empty()) << "time stands: no fixed step";
    EXPECT_EQ(engine.time().time, t1);
    // Updates still run while time stands, with a delta of zero; code that divides by deltaTime
    // has to allow for that.
    EXPECT_EQ(clock->frameDeltas.back(), 0.0f);
    // Counted from real0, this covers both stretches: 60 + 30 frames at 60 a second is 1.5 s.
    EXPECT_NEAR(engine.time().realtimeSinceStartup - real0, 1.5, 1e-9) << "real time never stops";
}

TEST_F(Timing, AStallRunsAtMostAThirdOfASecondOfFixedSteps) {
    engine.frame(5.0);
    // Without the cap, 5 s would mean 250 steps. A third of a second holds 0.333 / 0.02 = 16.7, so
    // 16 whole steps run.
    EXPECT_EQ(clock->fixedDeltas.size(), 16u);
    clock->fixedDeltas.clear();
    frame();
    // What is left is under one step, about 0.013 s. With the next frame's 0.017 s that makes 0.03
    // s, enough for a single step.
    EXPECT_LE(clock->fixedDeltas.size(), 1u) << "nothing carried over from the stall";
}

TEST_F(Timing, InputIsSampledOnceForTheFrame) {
    eng::InputFrame press;
    press.pointer = {.down = true, .held = true, .up = false, .position = {100, 200}};
    press.keysPressed = {"R"};
    frame(press);
    EXPECT_TRUE(clock->pressedSeen);
    EXPECT_TRUE(clock->heldSeen);
    EXPECT_TRUE(clock->keySeen);
    EXPECT_EQ(clock->pointer, (eng::Vec2{100, 200}));
    // The release frame lists no keys and has down unset, so both earlier flags must fall while
    // releasedSeen rises.
    eng::InputFrame release;
    release.pointer = {.down = false, .held = false, .up = true, .position = {140, 200}};
    frame(release);
    EXPECT_FALSE(clock->pressedSeen);
    EXPECT_TRUE(clock->releasedSeen);
    EXPECT_FALSE(clock->keySeen) << "a key counts in the frame it was pressed";
    // A frame without input follows, to show that the release lasts one frame as well.
    frame();
    EXPECT_FALSE(clock->releasedSeen);
}

// Waking and enabling are logged although the object is doomed at once. Destroy is called before
// the frame runs, so no start event appears between enable and disable.
TEST_F(Timing, AnObjectDestroyedInTheFrameItAppearedNeverStarts) {
    Probe& p = addProbe(engine.CreateObject("brief"), events, "brief");
    engine.Destroy(p.gameObject());
    frame();
    EXPECT_THAT(events,
                ::testing::ElementsAre("brief.wake", "brief.enable", "brief.disable", "brief.destroy"));
}

} // namespace
} // namespace enginetest
