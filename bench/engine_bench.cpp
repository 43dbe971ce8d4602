// Engine benchmarks: one headless frame of a busy scene, and spawning and destroying copies of a
// template. Each reports the heap allocations it made per iteration next to its time.
#include <benchmark/benchmark.h>

#include <cmath>

#include <vector>

#include "bench/alloc_counter.h"
#include "bench/bench_main.h"
#include "bench/bench_scene.h"

namespace {

// One frame of 200 objects, each with a fixed step, a running routine and a trigger collider, after
// the scene has settled. A steady frame should allocate nothing.
void BM_SteadyFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    bench::BenchWorld world(count);
    for (int i = 0; i < 600; ++i) { // ten seconds: every list has reached its working size
        world.frame();
    }
    auto contacts = [&] {
        int n = 0;
        for (bench::Wanderer* w : world.engine().FindObjectsOfType<bench::Wanderer>()) {
            n += w->contacts;
        }
        return n;
    };
    const int contactsBefore = contacts();
    const uint64_t before = bench::allocations();
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop
        world.frame();
    }
    const uint64_t made = bench::allocations() - before;
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(made) / frames;
    state.counters["contacts/frame"] = static_cast<double>(contacts() - contactsBefore) / frames;
    state.counters["objects"] = count;
}
BENCHMARK(BM_SteadyFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

// Spawning N copies of a template (a body, a trigger, the stepping component with its routine and a
// child), one frame in which they start and step, then destroying them all and the frame that
// carries it out. The time per copy stays the same for 100 and 1000 copies: destroying is linear.
void BM_SpawnAndDestroy(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    bench::BenchWorld world(0);
    eng::Engine& engine = world.engine();
    eng::GameObject& tmpl = engine.CreateTemplate("Wagon");
    bench::equip(tmpl, 0);
    engine.CreateObject("Base", &tmpl).addComponent<eng::BoxCollider>();
    std::vector<eng::GameObject*> copies;
    copies.reserve(static_cast<size_t>(n));
    const uint64_t before = bench::allocations();
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop
        for (int i = 0; i < n; ++i) {
            copies.push_back(&engine.Instantiate(
                tmpl, {static_cast<float>(i % 10), std::floor(static_cast<float>(i) / 10.0f), 0}, {}));
        }
        world.frame();
        for (eng::GameObject* c : copies) {
            engine.Destroy(*c);
        }
        copies.clear();
        world.frame();
    }
    const double made = static_cast<double>(state.iterations()) * n;
    state.counters["allocs/copy"] = static_cast<double>(bench::allocations() - before) / made;
    state.counters["per copy"] =
        benchmark::Counter(made, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SpawnAndDestroy)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Destroying N objects, each with a child and a component that runs a routine, and nothing of the
// physics (whose own cost grows with the bodies that overlap): the engine's part of a destruction.
// The time per object stays about the same from 100 to 10000.
struct Ticker : eng::ComponentOf<Ticker> {
    void start() override { StartRoutine(Tick()); }
    eng::Routine Tick() {
        for (;;) {
            co_await eng::WaitSeconds{1.0f};
        }
    }
};

void BM_Destroy(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    bench::BenchWorld world(0);
    eng::Engine& engine = world.engine();
    std::vector<eng::GameObject*> objects;
    objects.reserve(static_cast<size_t>(n));
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop
        state.PauseTiming();
        for (int i = 0; i < n; ++i) {
            eng::GameObject& o = engine.CreateObject("o");
            o.addComponent<Ticker>();
            engine.CreateObject("child", &o).addComponent<Ticker>();
            objects.push_back(&o);
        }
        world.frame(); // they start, and their routines wait
        state.ResumeTiming();
        for (eng::GameObject* o : objects) {
            engine.Destroy(*o);
        }
        objects.clear();
        world.frame();
    }
    state.counters["per object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Destroy)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
