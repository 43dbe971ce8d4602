// A steady frame allocates nothing: the benchmark scene of 200 stepping, routine-running trigger
// objects, with a delayed destruction and a scheduled call pending, runs a few seconds without a
// single heap allocation once it has settled.
#include <gtest/gtest.h>

#include "bench/alloc_counter.h"
#include "bench/bench_scene.h"

namespace {

struct Caller : eng::ComponentOf<Caller> {
    int calls = 0;
    void Ring() { ++calls; }
    void registerCalls(eng::CallTable& table) override { table.add("Ring", &Caller::Ring); }
};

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
