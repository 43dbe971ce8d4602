// A steady frame allocates nothing: the benchmark scene of 200 stepping, routine-running trigger
// objects, with a delayed destruction and a scheduled call pending, runs a few seconds without a
// single heap allocation once it has settled; and a routine started after others have ended takes
// what they left.
#include <gtest/gtest.h>

#include "bench/alloc_counter.h"
#include "bench/bench_scene.h"

namespace {

struct Caller : eng::ComponentOf<Caller> {
    int calls = 0;
    void Ring() { ++calls; }
    void registerCalls(eng::CallTable& table) override { table.add("Ring", &Caller::Ring); }
};

// A routine that waits a frame; a handle that is still held reads its end, however many start after.
struct Stepper : eng::ComponentOf<Stepper> {
    eng::Routine OneFrame() { co_await eng::NextFrame{}; }
};

TEST(SteadyFrame, ARoutineStartedOnceOthersHaveEndedAllocatesNothingAndOldHandlesKeepTheirEnd) {
    bench::BenchWorld world(1);
    eng::Engine& engine = world.engine();
    Stepper& stepper = engine.CreateObject("stepper").addComponent<Stepper>();
    world.frame();
    const eng::RoutineHandle kept = stepper.StartRoutine(stepper.OneFrame());
    const uint64_t keptId = kept.id();
    world.frame();
    ASSERT_TRUE(kept.finished());
    for (int i = 0; i < 5; ++i) {
        stepper.StartRoutine(stepper.OneFrame()); // its handle let go at once
        world.frame();
    }
    const uint64_t before = bench::allocations();
    const eng::RoutineHandle late = stepper.StartRoutine(stepper.OneFrame());
    EXPECT_EQ(bench::allocations() - before, 0u) << "an ended routine's frame and status serve the new one";
    EXPECT_TRUE(late.running());
    EXPECT_NE(late.id(), keptId);
    EXPECT_TRUE(kept.finished());
    EXPECT_EQ(kept.id(), keptId);
    world.frame();
    EXPECT_TRUE(late.finished());
}

TEST(SteadyFrame, AllocatesNothing) {
    bench::BenchWorld world(200);
    eng::Engine& engine = world.engine();
    eng::GameObject& doomed = engine.CreateObject("doomed");
    engine.Destroy(doomed, 60.0f);
    Caller& caller = engine.CreateObject("caller").addComponent<Caller>();
    caller.Invoke("Ring", 60.0f);
    for (int i = 0; i < 600; ++i) {
        world.frame();
    }
    int contactsBefore = 0;
    for (bench::Wanderer* w : engine.FindObjectsOfType<bench::Wanderer>()) {
        contactsBefore += w->contacts;
    }

    const uint64_t before = bench::allocations();
    for (int i = 0; i < 180; ++i) {
        world.frame();
    }
    const uint64_t made = bench::allocations() - before;

    int contactsAfter = 0;
    for (bench::Wanderer* w : engine.FindObjectsOfType<bench::Wanderer>()) {
        contactsAfter += w->contacts;
    }
    EXPECT_EQ(made, 0u);
    EXPECT_GT(contactsAfter, contactsBefore) << "contacts came and went during the measured frames";
    EXPECT_TRUE(eng::ObjectRef(doomed));
    EXPECT_EQ(caller.calls, 0);
}

} // namespace
