// The game's own frame: the real scene headless with a 30-part train driving a loop around the board
// (steered by swipes through the input path, as a player would) and 12 number blocks cycling inside
// the loop. BM_GameFrame/M measures one frame after M minutes of such play (0: right after the train
// has grown), and reports the heap allocations per frame. BM_SceneReload measures a reload, and
// BM_BotFrame a frame of the autoplay bot's play.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "app/headless/headless.h"
#include "app/tools/bot.h"
#include "bench/alloc_counter.h"
#include "bench/bench_main.h"
#include "game/board/FoodManager.h"
#include "game/flow/GameManager.h"
#include "game/train/EatingSnakeManager.h"
#include "game/train/SnakeManager.h"
#include "platform/lang.h"

namespace {

using D = Plinthar::SnakeManager::Direction;

// The game at stored level 3, a 30-part train on a loop 8 by 12 units inside the board, blocks 0 and
// 1 parked far off it, and ten copies of the first block standing still inside the loop.
class LoopGame {
public:
    // In the language of `code` ("de"), or the default one.
    explicit LoopGame(const char* code = nullptr) {
        app::GameConfig config;
        if (code != nullptr) {
            config.options.language = code;
        }
        game_ = std::make_unique<app::HeadlessGame>(config);
        eng::Engine& e = game_->engine();
        e.prefs().SetInt("LEVEL", 3);
        e.prefs().SetInt("LEVELINDEX", 2);
        game_->runFrames(3);
        auto blocks = e.FindObjectsOfType<Plinthar::FoodManager>();
        for (Plinthar::FoodManager* f : blocks) {
            f->transform().setPosition({-40.0f + 80.0f * static_cast<float>(f->index), -40, 0});
            f->timeLeftDespawn = 1e9f;
        }
        for (int i = 0; i < 10; ++i) {
            eng::GameObject& copy = e.Instantiate(blocks.front()->gameObject());
            copy.transform().setPosition({-2.0f + static_cast<float>(i % 5),
                                          -3.0f + 3.0f * std::floor(static_cast<float>(i) / 5.0f), 0});
            auto* f = copy.getComponent<Plinthar::FoodManager>();
            f->index = 2 + i; // only blocks 0 and 1 move to places of their own: these stay inside the loop
            f->timeLeftDespawn = 1.0f + 0.4f * static_cast<float>(i);
        }
        turn(D::Down);
        follower_ = e.FindObjectOfType<Plinthar::SnakeManager>();
        Plinthar::SnakeManager& follower = *follower_;
        auto& eating = *e.FindObjectOfType<Plinthar::EatingSnakeManager>();
        for (int i = 1; i < 30; ++i) {
            follower.AddBodyParts(eating.snakeBodyObj, 2 << (i % 3)); // 4, 8, 2, ...: below the target
        }
        while (follower.snakeBody.size() < 30) {
            frame();
        }
    }

    // One frame of play: a swipe at each corner of the loop, one input frame at a time.
    void frame() {
        Plinthar::SnakeManager& follower = *follower_;
        if (swipeStep_ == 0) {
            const eng::Vec3 p = follower.snakeBody.front()->transform().position();
            const D d = follower.currentDirection;
            if (d == D::Down && p.y <= -6) {
                turn(D::Right);
            } else if (d == D::Right && p.x >= 4) {
                turn(D::Up);
            } else if (d == D::Up && p.y >= 6) {
                turn(D::Left);
            } else if (d == D::Left && p.x <= -4) {
                turn(D::Down);
            }
        }
        eng::InputFrame f;
        if (swipeStep_ > 0) {
            const eng::Vec2 from{540, 960};
            f.pointer.held = swipeStep_ < 3;
            f.pointer.down = swipeStep_ == 1;
            f.pointer.up = swipeStep_ == 3;
            f.pointer.position = swipeStep_ == 1 ? from : from + swipe_;
            swipeStep_ = swipeStep_ == 3 ? 0 : swipeStep_ + 1;
        }
        game_->frame(f);
    }
    bool lost() { return game_->trace().count("log", "text", "LOSE!") > 0; }

private:
    void turn(D d) {
        swipe_ = d == D::Up     ? eng::Vec2{0, 100}
                 : d == D::Down ? eng::Vec2{0, -100}
                 : d == D::Left ? eng::Vec2{-100, 0}
                                : eng::Vec2{100, 0};
        swipeStep_ = 1;
    }
    std::unique_ptr<app::HeadlessGame> game_;
    eng::Ref<Plinthar::SnakeManager> follower_;
    int swipeStep_ = 0;
    eng::Vec2 swipe_;
};

void BM_GameFrame(benchmark::State& state) {
    LoopGame game;
    for (int64_t i = 0; i < state.range(0) * 60 * 60; ++i) {
        game.frame();
    }
    const uint64_t before = bench::allocations();
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop
        game.frame();
    }
    if (game.lost()) {
        state.SkipWithError("the train crashed: the loop no longer fits the board");
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GameFrame)->Arg(0)->Arg(60)->Unit(benchmark::kMicrosecond);

// The same frame in each language the game has (its index in the settings' table, from 1), right
// after the train has grown: the words on screen are looked up again only when they change.
void BM_GameFrameInLanguage(benchmark::State& state) {
    const eng::Language& language = eng::languages()[static_cast<size_t>(state.range(0))];
    LoopGame game(language.code);
    const bool english = std::string_view(language.code) == eng::kEnglish;
    if (std::string_view(eng::languageInForce().code) != language.code ||
        (!english && std::string_view(eng::translate("TARGET")) == "TARGET")) {
        state.SkipWithError("the language's catalogue is not in force");
        return;
    }
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop
        game.frame();
    }
    if (game.lost()) {
        state.SkipWithError("the train crashed: the loop no longer fits the board");
    }
    state.SetLabel(language.code);
}
BENCHMARK(BM_GameFrameInLanguage)->DenseRange(1, 11)->Unit(benchmark::kMicrosecond);

// A scene reload with a data folder, as a restart asks for it: the frame in which the old scene
// goes and the new one is built, woken and started.
void BM_SceneReload(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("plinthar-bench-reload-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "prefs.json") << "{\"LEVEL\": 3, \"LEVELINDEX\": 2}";
    {
        app::GameConfig config;
        config.dataDir = dir;
        app::HeadlessGame game(config);
        game.runFrames(5);
        for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop
            state.PauseTiming();
            game.engine().LoadScene("Game");
            state.ResumeTiming();
            game.frame();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SceneReload)->Unit(benchmark::kMicrosecond);

// A frame played by the autoplay bot from stored level 5 on (obstacles on): its look at the board, its
// choice of heading and the game's frame. The bot plays level after level as the iterations go on.
void BM_BotFrame(benchmark::State& state) {
    app::HeadlessGame game;
    game.engine().prefs().SetInt("LEVEL", 5);
    game.engine().prefs().SetInt("LEVELINDEX", 4);
    app::Bot bot(game);
    for (int i = 0; i < 600; ++i) {
        bot.step();
    }
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop
        bot.step();
    }
}
BENCHMARK(BM_BotFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
