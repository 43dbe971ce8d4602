// Drawing one frame of the window face with SDL's software renderer at the reference size 1080 x 1920:
// the real game scene and its interface with the game's own looks and animation responses, with a
// 30-part train and 12 number blocks standing on the board. Reports the time, the heap allocations,
// the label textures and the shape pictures rendered per frame (a steady frame should render none),
// and how often the still part of the picture was composed. The unchanged scene, and the same with
// the train moving every frame, as in play.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "app/headless/headless.h"
#include "app/looks/game_effects.h"
#include "app/looks/game_looks.h"
#include "app/tools/bot.h"
#include "bench_main.h"
#include "game/board/VQThemeManager.h"
#include "game/scene/looks.h"
#include "platform/animator.h"
#include "platform/render.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/view.h"
#include "platform/ui.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

eng::MaterialRef materialOf(int value) {
    if (auto* themes = Plinthar::VQThemeManager::_instance.get()) {
        if (auto m = themes->GetMaterialFromValue(value)) {
            return m;
        }
    }
    return std::make_shared<const eng::Material>(
        eng::Material{"Value", {0.8f, 0.5f, 0.6f, 1}, eng::Finish::Matte});
}

// A train part or a block: a rounded body with the value's material (and the train part's look, if
// given), its number on top, an animation controller.
eng::GameObject& addPiece(eng::Engine& e, const char* name, const eng::LookKey& look, eng::Vec3 at,
                          float angle, int value, float size) {
    eng::GameObject& part = e.CreateObject(name);
    part.transform().setPosition(at);
    part.transform().setEulerAngles({0, 0, angle});
    part.addComponent<eng::Animator>();
    eng::GameObject& body = e.CreateObject("Body", &part);
    auto& r = body.addComponent<eng::MeshRenderer>();
    r.shape = eng::Shape::RoundedBox;
    r.look = look;
    r.size = {size, size * 0.85f};
    r.layer = 2;
    r.sharedMaterial = materialOf(value);
    eng::GameObject& label = e.CreateObject("Number", &part);
    auto& t = label.addComponent<eng::Text>();
    t.text = std::to_string(value);
    t.fontSize = 42;
    return part;
}

struct Stage {
    Stage() {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        std::string error;
        text = eng::sdl::TextCache::open(renderer, eng::sdl::kDefaultFontFile, error);
        if (!text) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        eng::sdl::LookRegistry painters;
        app::looks::registerGameLooks(painters);
        scene = std::make_unique<eng::sdl::SceneRenderer>(renderer, *text, std::move(painters),
                                                          app::looks::animatorEffect);
        game = std::make_unique<app::HeadlessGame>(app::GameConfig{});
        game->runFrames(30);
        eng::Engine& e = game->engine();
        // a train of 30 parts winding down the board in rows, heading left and right in turn
        for (int i = 0; i < 30; ++i) {
            int row = i / 8, col = i % 8;
            float x = row % 2 == 0 ? 3.5f - static_cast<float>(col) : -3.5f + static_cast<float>(col);
            train.push_back(&addPiece(e, i == 0 ? "Locomotive" : "Wagon",
                                      i == 0 ? scene::looks::kLocomotive : scene::looks::kWagon,
                                      {x, 5.0f - 1.3f * static_cast<float>(row), 0},
                                      row % 2 == 0 ? 180.0f : 0.0f, 2 << (i % 11), 0.9f));
        }
        // and 12 number blocks below it
        for (int i = 0; i < 12; ++i) {
            addPiece(e, "Block", {},
                     {-4.0f + static_cast<float>(i % 6) * 1.6f,
                      -2.5f - std::floor(static_cast<float>(i) / 6.0f) * 2.0f, 0},
                     0, 2 << (i % 11), 0.9f);
        }
        e.frame(1.0 / 60);
        view = eng::sdl::View::fit(kWidth, kHeight);
        // the first frame renders the labels and pictures; a few more compose what stays still
        for (int i = 0; i < 6; ++i) {
            scene->draw(e, view);
        }
    }
    ~Stage() {
        scene.reset();
        text.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<eng::sdl::TextCache> text;
    std::unique_ptr<eng::sdl::SceneRenderer> scene;
    std::unique_ptr<app::HeadlessGame> game;
    eng::sdl::View view;
    std::vector<eng::GameObject*> train;
};

// What the renderer and the heap had done when the measured frames began.
struct Counts {
    uint64_t allocs;
    int64_t renders, pictures, compositions;
    static Counts of(Stage& stage) {
        return {bench::allocations(), stage.text->renderCount(), stage.scene->spriteRenders(),
                stage.scene->compositions()};
    }
};

// The figures and the picture of the frame that was measured.
void report(benchmark::State& state, Stage& stage, const Counts& before, int64_t frames) {
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocations() - before.allocs) / static_cast<double>(frames);
    state.counters["texts/frame"] =
        static_cast<double>(stage.text->renderCount() - before.renders) / static_cast<double>(frames);
    state.counters["pictures/frame"] =
        static_cast<double>(stage.scene->spriteRenders() - before.pictures) / static_cast<double>(frames);
    state.counters["composed/frame"] =
        static_cast<double>(stage.scene->compositions() - before.compositions) / static_cast<double>(frames);
    // PLINTHAR_BENCH_PICTURE=FILE saves the frame that was measured, to look at
    if (const char* file = std::getenv("PLINTHAR_BENCH_PICTURE")) {
        eng::sdl::savePng(eng::sdl::readPixels(stage.renderer), file);
    }
}

void BM_DrawSteadyFrame(benchmark::State& state) {
    Stage stage;
    eng::Engine& e = stage.game->engine();
    const Counts before = Counts::of(stage);
    int64_t frames = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop
        stage.scene->draw(e, stage.view);
        SDL_RenderFlush(stage.renderer);
        ++frames;
    }
    report(state, stage, before, frames);
}
BENCHMARK(BM_DrawSteadyFrame)->Unit(benchmark::kMillisecond);

// The train's parts move a little every frame, as in play; the board, the blocks and the interface
// stay.
void BM_DrawMovingTrain(benchmark::State& state) {
    Stage stage;
    eng::Engine& e = stage.game->engine();
    std::vector<eng::Vec3> home;
    for (eng::GameObject* part : stage.train) {
        home.push_back(part->transform().position());
    }
    const Counts before = Counts::of(stage);
    int64_t frames = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop
        const float shift = 0.04f * static_cast<float>(frames % 8);
        for (size_t i = 0; i < stage.train.size(); ++i) {
            stage.train[i]->transform().setPosition(home[i] + eng::Vec3{shift, 0, 0});
        }
        stage.scene->draw(e, stage.view);
        SDL_RenderFlush(stage.renderer);
        ++frames;
    }
    report(state, stage, before, frames);
}
BENCHMARK(BM_DrawMovingTrain)->Unit(benchmark::kMillisecond);

// The game as it is played: the autoplay bot plays from stored level 5 on (obstacles, riders, levels
// won and started), and every frame is drawn. Besides the mean it reports the median and the slowest
// frames, and how many frames copied the composed picture and how many composed it again.
void BM_DrawPlayedFrame(benchmark::State& state) {
    Stage stage;
    app::HeadlessGame game;
    game.engine().prefs().SetInt("LEVEL", 5);
    game.engine().prefs().SetInt("LEVELINDEX", 4);
    app::Bot bot(game);
    for (int i = 0; i < 120; ++i) {
        bot.step();
        stage.scene->draw(game.engine(), stage.view);
    }
    std::vector<double> times;
    times.reserve(100000);
    int64_t composedFrames = 0;
    const int64_t compositions = stage.scene->compositions();
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop
        state.PauseTiming();
        bot.step();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        stage.scene->draw(game.engine(), stage.view);
        SDL_RenderFlush(stage.renderer);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        composedFrames += stage.scene->lastFrameComposed() ? 1 : 0;
    }
    std::sort(times.begin(), times.end());
    auto at = [&times](double q) {
        return times.empty() ? 0.0 : times[static_cast<size_t>(q * static_cast<double>(times.size() - 1))];
    };
    state.counters["median ms"] = at(0.5);
    state.counters["p95 ms"] = at(0.95);
    state.counters["max ms"] = at(1.0);
    const auto frames = static_cast<double>(std::max<size_t>(times.size(), 1));
    state.counters["copied"] = static_cast<double>(composedFrames) / frames;
    state.counters["composed/frame"] =
        static_cast<double>(stage.scene->compositions() - compositions) / frames;
    if (const char* file = std::getenv("PLINTHAR_BENCH_PICTURE")) {
        eng::sdl::savePng(eng::sdl::readPixels(stage.renderer), file);
    }
}
BENCHMARK(BM_DrawPlayedFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
