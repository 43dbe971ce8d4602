// The window face played for real under SDL's offscreen video driver and dummy audio driver: what
// the picture shows, input from the mouse, touch, keys and a game controller against the same input
// headless (buttons and keys go through the engine's one input path, as headless), pausing in the
// background, the interface's controls and the real services.

#include <gtest/gtest.h>

#include <unistd.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/headless/headless.h"
#include "app/headless/input_script.h"
#include "app/headless/state.h"
#include "app/window/windowed.h"
#include "game/flow/GameManager.h"
#include "game/scene_fixture.h"
#include "game/shell/VQSettings.h"
#include "game/train/SnakeManager.h"
#include "game/train/VQTrain.h"
#include "platform/files.h"
#include "platform/lang.h"
#include "platform/render.h"
#include "platform/sdl/log_file.h"
#include "platform/sdl/view.h"
#include "platform/ui.h"
#include "window_fixture.h"

namespace fs = std::filesystem;
using eng::Vec2;
using eng::Vec3;

using window_fixture::push;
using window_fixture::pushKey;
using window_fixture::pushWindow;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Rgb {
    int r, g, b;
};
Rgb rgbOf(uint32_t argb) {
    return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
            static_cast<int>(argb & 0xFF)};
}
Rgb rgbOf(eng::Color c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}
bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

void pushMouse(Uint32 type, Vec2 window) {
    SDL_Event e{};
    e.type = type;
    int x = static_cast<int>(std::lround(window.x)), y = static_cast<int>(std::lround(window.y));
    if (type == SDL_MOUSEMOTION) {
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    push(e);
}

void pushFinger(Uint32 type, Vec2 window, SDL_Window* w) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = window.x / static_cast<float>(ww);
    e.tfinger.y = window.y / static_cast<float>(wh);
    e.tfinger.pressure = 1;
    push(e);
}

} // namespace

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_fixture::useOffscreenDrivers();
        dir_ = window_fixture::testFolder();
        // both games start past the tutorial (which takes only upward swipes) unless a test says otherwise
        for (const char* face : {"window", "headless"}) {
            fs::create_directories(dir_ / face);
            std::ofstream(dir_ / face / "prefs.json") << "{\"LEVEL\": 3, \"LEVELINDEX\": 2}";
        }
    }
    void TearDown() override {
        game.reset();
        fs::remove_all(dir_);
    }

    app::WindowedOptions options(bool countedFrames = true) {
        app::WindowedOptions o;
        o.dataDir = dir_ / "window";
        o.seed = kSeed;
        o.record = true;
        o.logToConsole = false;
        if (countedFrames) {
            o.frames = 1000000; // frames of exactly 1/60 s, like headless
        }
        return o;
    }
    void open(const app::WindowedOptions& o) {
        std::ostringstream err;
        int code = -1;
        game = app::WindowedGame::create(o, err, code);
        ASSERT_TRUE(game) << err.str();
        pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED); // as a window manager gives the new window focus
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(game->step());
        }
    }
    // A headless game with the same seed, played by `play`; its state at the end.
    std::string headlessState(const std::function<void(app::HeadlessGame&)>& play) {
        app::GameConfig c;
        c.dataDir = dir_ / "headless";
        c.seed = kSeed;
        app::HeadlessGame h(c);
        play(h);
        return app::stateJson(h.engine());
    }
    Plinthar::SnakeManager& follower() { return *game->engine().FindObjectOfType<Plinthar::SnakeManager>(); }

    static constexpr uint64_t kSeed = 7;
    fs::path dir_;
    std::unique_ptr<app::WindowedGame> game;
};

TEST_F(WindowTest, ThePictureShowsTheBoardTheLocomotiveInItsColourAndItsNumber) {
    open(options());
    steps(30);
    eng::sdl::Pixels px = game->capture();
    ASSERT_EQ(px.width, 540);
    ASSERT_EQ(px.height, 960);
    eng::Engine& e = game->engine();
    const eng::Camera* cam = eng::Camera::main(game->engine());
    ASSERT_NE(cam, nullptr);
    const eng::sdl::View view = eng::sdl::View::fit(px.width, px.height);
    auto pixelAt = [&](Vec3 world) {
        Vec3 s = cam->WorldToScreenPoint(world);
        Vec2 o = view.toOutput({s.x, s.y});
        return Vec2{std::floor(o.x), std::floor(o.y)};
    };

    // the camera's background beside the board
    Vec2 side = view.toOutput({30, 700});
    EXPECT_TRUE(
        near(rgbOf(px.at(static_cast<int>(side.x), static_cast<int>(side.y))), rgbOf(cam->background), 3));

    // the board's own colour in its lower left part, where nothing stands
    eng::GameObject* board = findObject(e, "Board");
    ASSERT_NE(board, nullptr);
    const eng::Color boardColor = board->getComponent<eng::MeshRenderer>()->sharedMaterial->color;
    Vec2 b = pixelAt({-4.0f, -6.5f, 0});
    EXPECT_TRUE(near(rgbOf(px.at(static_cast<int>(b.x), static_cast<int>(b.y))), rgbOf(boardColor), 20));

    // the locomotive where the camera projects it, in its value's colour, with its number on it in
    // the number's own colour
    auto* train = e.FindObjectOfType<Plinthar::VQTrain>();
    ASSERT_NE(train, nullptr);
    const eng::MeshRenderer* body = train->gameObject().getComponentInChildren<eng::MeshRenderer>();
    ASSERT_TRUE(body != nullptr && body->sharedMaterial);
    const Rgb locoColor = rgbOf(body->sharedMaterial->color);
    const Rgb numberColor = rgbOf(train->textNum->color);
    const Vec2 c = pixelAt(train->transform().position());
    const int unit = static_cast<int>(pixelAt({1, 0, 0}).x - pixelAt({0, 0, 0}).x);
    int coloured = 0, number = 0;
    for (int y = -unit / 2; y <= unit / 2; ++y) {
        for (int x = -unit / 2; x <= unit / 2; ++x) {
            Rgb p = rgbOf(px.at(static_cast<int>(c.x) + x, static_cast<int>(c.y) + y));
            coloured += near(p, locoColor, 40) ? 1 : 0;
            bool centre = std::abs(x) < unit / 5 && std::abs(y) < unit / 5;
            number += centre && near(p, numberColor, 30) ? 1 : 0;
        }
    }
    EXPECT_GT(coloured, unit * unit / 5)
        << "too little of the locomotive's colour around " << c.x << "," << c.y;
    EXPECT_GT(number, 4) << "no number on the locomotive";

    // the same picture as a PNG through the command line's --screenshot path
    const fs::path png = dir_ / "shot.png";
    EXPECT_EQ(eng::sdl::savePng(px, png), "");
    EXPECT_GT(fs::file_size(png), 1000u);
}

TEST_F(WindowTest, AMouseOrTouchDragTurnsTheTrainExactlyAsTheSameSwipeHeadless) {
    const Vec2 from{540, 720}, to{540, 1020};
    const std::string want = headlessState([&](app::HeadlessGame& h) {
        h.runFrames(40);
        h.swipe(from, to - from);
        h.runFrames(30);
    });
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        open(options());
        steps(40);
        auto send = [&](Uint32 mouse, Uint32 finger, Vec2 at) {
            if (touch) {
                pushFinger(finger, game->gameToWindow(at), game->window());
            } else {
                pushMouse(mouse, game->gameToWindow(at));
            }
        };
        send(SDL_MOUSEBUTTONDOWN, SDL_FINGERDOWN, from);
        steps(1);
        send(SDL_MOUSEMOTION, SDL_FINGERMOTION, to);
        steps(1);
        send(SDL_MOUSEBUTTONUP, SDL_FINGERUP, to);
        steps(31);
        EXPECT_EQ(follower().currentDirection, Plinthar::SnakeManager::Direction::Up);
        EXPECT_EQ(app::stateJson(game->engine()), want);
        game.reset();
        std::ofstream(dir_ / "window" / "prefs.json") << "{\"LEVEL\": 3, \"LEVELINDEX\": 2}";
    }
}

// The swipe distance is in the game's screen pixels whatever the window's size: in a window half the
// game's size a drag of 25 window pixels is 50 of the game's, and turns at a distance of 40, not at 65.
TEST_F(WindowTest, TheSwipeDistanceCountsTheGamesPixelsNotTheWindows) {
    const std::pair<int, bool> cases[] = {{40, true}, {65, false}};
    for (const auto& [distance, turns] : cases) {
        SCOPED_TRACE(distance);
        std::ofstream(dir_ / "window" / "prefs.json")
            << "{\"LEVEL\": 3, \"LEVELINDEX\": 2, \"SettingsSwipeDistance\": " << distance << "}";
        open(options());
        steps(40);
        const Vec2 from{540, 700}, to{540, 750};
        ASSERT_NEAR(game->gameToWindow(from).y - game->gameToWindow(to).y, 25, 0.01) << "a window of 540x960";
        pushMouse(SDL_MOUSEBUTTONDOWN, game->gameToWindow(from));
        steps(1);
        pushMouse(SDL_MOUSEMOTION, game->gameToWindow(to));
        steps(1);
        pushMouse(SDL_MOUSEBUTTONUP, game->gameToWindow(to));
        steps(2);
        EXPECT_EQ(follower().currentDirection,
                  turns ? Plinthar::SnakeManager::Direction::Up : Plinthar::SnakeManager::Direction::Idle);
        game.reset();
    }
}

// The script taps the gear, both switches and CLOSE, presses Escape twice and M, then steers and
// asks for a shift: the window plays it through the same input path as headless.
TEST_F(WindowTest, AnInputScriptWithTapsAndKeysGivesTheSameTraceAndStateAsHeadless) {
    std::ostringstream text;
    {
        app::HeadlessGame scene;
        scene.frame(); // the scene loads
        auto tap = [&](double t, const char* element) {
            eng::GameObject* o = findObject(scene.engine(), element);
            ASSERT_NE(o, nullptr) << element;
            const Vec2 p = uiCentre(*o);
            text << t << " down " << p.x << " " << p.y << "\n"
                 << t + 0.05 << " up " << p.x << " " << p.y << "\n";
        };
        tap(0.3, "SettingsButton");
        tap(0.6, "SOUNDSwitch");
        tap(0.9, "VIBRATIONSwitch");
        tap(1.2, "CloseButton");
    }
    // each screen fades out for half a second after it is closed
    text << "1.9 key Escape\n2.2 key Escape\n2.9 key M\n"
            "3.2 down 540 600\n3.25 move 540 800\n3.3 up 540 800\n"
            "3.8 down 540 800\n3.85 move 700 800\n3.9 up 700 800\n4.1 key R\n";
    const fs::path script = dir_ / "input.txt";
    std::ofstream(script) << text.str();
    app::ParseResult parsed = app::loadInputScript(script);
    ASSERT_EQ(parsed.error, "");
    constexpr int kFrames = 270;

    auto lines = [](const eng::Trace& t) {
        std::vector<std::string> out;
        for (const eng::TraceEvent& e : t.events()) {
            out.push_back(eng::Trace::toJsonLine(e));
        }
        return out;
    };
    std::vector<std::string> headlessTrace;
    const std::string want = headlessState([&](app::HeadlessGame& h) {
        app::InputPlayer player(parsed.events);
        for (int i = 0; i < kFrames; ++i) {
            h.frame(player.next(static_cast<double>(i + 1) * app::kFrameSeconds));
        }
        headlessTrace = lines(h.trace());
    });
    app::WindowedOptions o = options();
    o.input = script;
    open(o);
    steps(kFrames);
    eng::Engine& e = game->engine();
    EXPECT_EQ(follower().currentDirection, Plinthar::SnakeManager::Direction::Right);
    EXPECT_EQ(e.prefs().GetInt(Plinthar::VQSettings::kSoundFxKey, -1), 1) << "off by its switch, on by M";
    EXPECT_EQ(e.prefs().GetInt(Plinthar::VQSettings::kVibrationsKey, -1), 0);
    EXPECT_EQ(app::stateJson(e), want);
    EXPECT_EQ(lines(game->trace()), headlessTrace);
}

// The window passes the arrow on by its name and the game's key bindings steer with it, as they do
// headless: the same frames give the same game.
TEST_F(WindowTest, AnArrowKeySteersAsTheSameKeyDoesHeadless) {
    const std::string want = headlessState([&](app::HeadlessGame& h) {
        h.runFrames(40);
        h.key("Left");
        h.runFrames(32);
    });
    open(options());
    steps(40);
    pushKey(SDLK_LEFT);
    steps(33);
    EXPECT_EQ(follower().currentDirection, Plinthar::SnakeManager::Direction::Left);
    EXPECT_EQ(app::stateJson(game->engine()), want);
}

TEST_F(WindowTest, APlayerWhoHasNotSteeredYetIsToldHowBelowTheBoardAndTheHintStaysAfterTheFirstTurn) {
    open(options());
    // the hint's dark box sits in the strip below the board, right of the coins
    auto hintShown = [&] {
        eng::sdl::Pixels px = game->capture();
        const eng::sdl::View view = eng::sdl::View::fit(px.width, px.height);
        Vec2 at = view.toOutput({540 + 60, 58});
        Rgb p = rgbOf(px.at(static_cast<int>(at.x), static_cast<int>(at.y)));
        return p.r < 25 && p.g < 25 && p.b < 25;
    };
    steps(60); // a second: too early to tell anyone
    EXPECT_FALSE(hintShown());
    steps(60);
    EXPECT_TRUE(hintShown());
    pushKey(SDLK_UP);
    steps(30);
    EXPECT_TRUE(hintShown()) << "a newcomer is told until the fifth turn";
}

TEST_F(WindowTest, WhileProgressCannotBeSavedASmallRedLineSaysSoUnderTheLevelBar) {
    auto noticeShown = [&] {
        eng::sdl::Pixels px = game->capture();
        const eng::sdl::View view = eng::sdl::View::fit(px.width, px.height);
        Vec2 at = view.toOutput({30, 1690}); // the line's left end, past its text
        Rgb p = rgbOf(px.at(static_cast<int>(at.x), static_cast<int>(at.y)));
        return near(p, {115, 20, 20}, 40);
    };
    open(options());
    steps(5);
    EXPECT_FALSE(noticeShown());
    game.reset();
    fs::remove(dir_ / "window" / "prefs.json"); // a first run: it stores its level at once
    // and every write fails, as on a full disk: something stands where this game makes its temporary file
    fs::create_directories(eng::temporaryFileOf(dir_ / "window" / "prefs.json") / "inside");
    open(options());
    steps(5);
    EXPECT_TRUE(noticeShown());
}

TEST_F(WindowTest, ALostFocusStopsTheFramesAndTheFirstFrameBackIsOfNormalLength) {
    open(options(false)); // real frame times, as a player gets them
    steps(5);
    const int64_t frames = game->engine().time().frameCount;
    const double real = game->engine().time().realtimeSinceStartup;
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    steps(3); // each waits a while for the window to come back
    SDL_Delay(150);
    EXPECT_TRUE(game->paused());
    EXPECT_EQ(game->engine().time().frameCount, frames);
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    steps(1);
    EXPECT_FALSE(game->paused());
    EXPECT_EQ(game->engine().time().frameCount, frames + 1);
    EXPECT_NEAR(game->engine().time().unscaledDeltaTime, 1.0 / 60, 1e-6);
    // real time went on counting while the game stood still
    EXPECT_GT(game->engine().time().realtimeSinceStartup - real, 0.25);

    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    steps(1);
    EXPECT_EQ(game->engine().time().frameCount, frames + 1);
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    steps(1);
    EXPECT_EQ(game->engine().time().frameCount, frames + 2);
}

TEST_F(WindowTest, AButtonHeldWhenTheWindowGoesToTheBackgroundIsNotClicked) {
    open(options());
    steps(10);
    eng::GameObject* settings = findObject(game->engine(), "SettingsCanvas");
    ASSERT_NE(settings, nullptr);
    pushMouse(SDL_MOUSEBUTTONDOWN,
              game->gameToWindow(uiCentre(*findObject(game->engine(), "SettingsButton"))));
    steps(1);
    ASSERT_NE(game->engine().ui().pressed(), nullptr);
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST); // the release happens in another window
    steps(1);
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    steps(3);
    EXPECT_EQ(game->engine().ui().pressed(), nullptr);
    EXPECT_FALSE(settings->activeSelf());
    EXPECT_FALSE(game->engine().input().GetMouseButton()) << "the game saw the pointer let go";
}

// The first focus the window gets, and the focus a fullscreen toggle takes and gives back, are no
// return from the background: the game does not pause for them.
TEST_F(WindowTest, NeitherTheFirstFocusNorAFullscreenToggleIsAReturnFromTheBackground) {
    std::ostringstream err;
    int code = -1;
    game = app::WindowedGame::create(options(), err, code);
    ASSERT_TRUE(game) << err.str();
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST); // a window manager mapping the new window
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    steps(5);
    eng::GameObject* paused = findObject(game->engine(), "PauseCanvas");
    ASSERT_NE(paused, nullptr);
    EXPECT_FALSE(paused->activeSelf()) << "the first focus paused the game";
    for (int i = 0; i < 2; ++i) {
        pushKey(SDLK_F11);
        steps(1);
        pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
        pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
        steps(3);
        EXPECT_FALSE(paused->activeSelf()) << "F11 paused the game";
    }
    SDL_Delay(1100);
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST); // long after the toggle: the player went away
    steps(1);
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    steps(2);
    EXPECT_TRUE(paused->activeSelf());
}

// F11 makes the window a borderless one over the whole display, and F11 again puts it back: with or
// without a window manager, the window gets the size it asks for. When something keeps the window at
// its size all the same (a window manager that refuses), the game lays out for the size the window
// really has: the middle of the game is the middle of the window.
TEST_F(WindowTest, FullscreenFillsTheDisplayAndTheGameAlwaysLaysOutForTheWindowsRealSize) {
    open(options());
    steps(3);
    SDL_Window* w = game->window();
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w), &display), 0) << SDL_GetError();
    const auto middleIsMiddle = [&] {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        const Vec2 middle = game->gameToWindow({540, 960});
        EXPECT_NEAR(middle.x, static_cast<float>(ww) / 2, 1.0f);
        EXPECT_NEAR(middle.y, static_cast<float>(wh) / 2, 1.0f);
    };
    pushKey(SDLK_F11);
    steps(2);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    EXPECT_EQ(ww, display.w);
    EXPECT_EQ(wh, display.h);
    middleIsMiddle();
    pushKey(SDLK_F11);
    steps(2);
    SDL_GetWindowSize(w, &ww, &wh);
    EXPECT_EQ(ww, 540);
    EXPECT_EQ(wh, 960);
    middleIsMiddle();

    // a toggle that changes nothing: the window keeps its size whatever was asked
    pushKey(SDLK_F11);
    steps(1);
    SDL_SetWindowSize(w, 540, 960);
    steps(2);
    middleIsMiddle();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(w), &ow, &oh);
    SDL_GetWindowSize(w, &ww, &wh);
    EXPECT_EQ(ow, ww);
    EXPECT_EQ(oh, wh);
}

// A player who comes back to the window finds the level paused, and a tap goes on where it was.
TEST_F(WindowTest, AWindowBackFromTheBackgroundShowsThePauseScreenAndTheTrainWaitsForATap) {
    open(options());
    steps(5);
    pushKey(SDLK_UP);
    steps(30);
    eng::GameObject* paused = findObject(game->engine(), "PauseCanvas");
    ASSERT_NE(paused, nullptr);
    EXPECT_FALSE(paused->activeSelf());
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    steps(1);
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    steps(2);
    EXPECT_TRUE(paused->activeSelf());
    const Vec3 at = follower().snakeBody.front()->transform().position();
    steps(120);
    EXPECT_EQ(follower().snakeBody.front()->transform().position(), at);
    EXPECT_EQ(game->trace().count("log", "text", "LOSE!"), 0);
    const Vec2 where = game->gameToWindow({540, 400});
    pushMouse(SDL_MOUSEBUTTONDOWN, where);
    steps(1);
    pushMouse(SDL_MOUSEBUTTONUP, where);
    steps(10);
    EXPECT_FALSE(paused->activeSelf());
    EXPECT_GT(follower().snakeBody.front()->transform().position().y, at.y);
}

// A player's game recorded in the window, its frames coming late or early as a real clock gives them,
// with a drag, a steering key, a press held while the window went to the background and the tap that
// resumes: the recording replays headless to the same trace and state.
TEST_F(WindowTest, ARecordedGameOnAJitteredClockReplaysHeadlessToTheSameTrace) {
    app::WindowedOptions o = options(false);
    o.recordInput = dir_ / "recorded.txt";
    open(o);
    std::mt19937 clock(11);
    auto play = [&](int n) {
        for (int i = 0; i < n; ++i) {
            SDL_Delay(static_cast<Uint32>(clock() % 30)); // from no wait to about two frames
            ASSERT_TRUE(game->step());
        }
    };
    play(20);
    pushMouse(SDL_MOUSEBUTTONDOWN, game->gameToWindow({540, 700}));
    play(1);
    pushMouse(SDL_MOUSEMOTION, game->gameToWindow({540, 900}));
    play(1);
    pushMouse(SDL_MOUSEBUTTONUP, game->gameToWindow({540, 900}));
    play(20);
    pushKey(SDLK_LEFT);
    play(20);
    pushMouse(SDL_MOUSEBUTTONDOWN,
              game->gameToWindow(uiCentre(*findObject(game->engine(), "SettingsButton"))));
    play(1);
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    play(2);
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    play(5);
    ASSERT_TRUE(findObject(game->engine(), "PauseCanvas")->activeSelf());
    pushMouse(SDL_MOUSEBUTTONDOWN, game->gameToWindow({540, 400}));
    play(1);
    pushMouse(SDL_MOUSEBUTTONUP, game->gameToWindow({540, 400}));
    play(30);
    EXPECT_FALSE(findObject(game->engine(), "SettingsCanvas")->activeSelf()) << "the held press clicked";
    EXPECT_EQ(follower().currentDirection, Plinthar::SnakeManager::Direction::Left);
    const int64_t frames = game->frames();
    // real time: the level clock stood still while the game was paused
    EXPECT_NEAR(game->engine().time().realtimeSinceStartup, static_cast<double>(frames) / 60, 1e-3)
        << "1/60 s a frame";
    std::vector<std::string> trace;
    for (const eng::TraceEvent& e : game->trace().events()) {
        trace.push_back(eng::Trace::toJsonLine(e));
    }
    const std::string state = app::stateJson(game->engine());
    game.reset();

    const std::string text = readFile(dir_ / "recorded.txt");
    EXPECT_NE(text.find("# seed 7\n"), std::string::npos) << text;
    EXPECT_NE(text.find("# prefs {\"LEVEL\":3,\"LEVELINDEX\":2}\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" cancel "), std::string::npos) << text;
    EXPECT_NE(text.find(" key Pause\n"), std::string::npos) << text;
    app::ParseResult recorded = app::loadInputScript(dir_ / "recorded.txt");
    ASSERT_EQ(recorded.error, "");
    std::vector<std::string> replayedTrace;
    const std::string replayed = headlessState([&](app::HeadlessGame& h) {
        app::InputPlayer player(recorded.events);
        for (int64_t i = 0; i < frames; ++i) {
            h.frame(player.next(static_cast<double>(i + 1) * app::kFrameSeconds));
        }
        for (const eng::TraceEvent& e : h.trace().events()) {
            replayedTrace.push_back(eng::Trace::toJsonLine(e));
        }
    });
    EXPECT_EQ(replayedTrace, trace);
    EXPECT_EQ(replayed, state);
}

TEST_F(WindowTest, EscapeOpensAndClosesTheSettingsScreen) {
    open(options());
    steps(10);
    eng::GameObject* screen = Plinthar::GameManager::_instance->settingsCanvas.get();
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(screen->activeSelf());
    pushKey(SDLK_ESCAPE);
    steps(1);
    EXPECT_TRUE(screen->activeSelf());
    pushKey(SDLK_ESCAPE);
    steps(1);
    EXPECT_TRUE(screen->activeSelf()) << "it fades out for half a second";
    steps(30);
    EXPECT_FALSE(screen->activeSelf());
}

TEST_F(WindowTest, KeyMFlipsTheSoundSwitchAndTheGameStoresIt) {
    open(options());
    steps(10);
    eng::Engine& e = game->engine();
    ASSERT_EQ(e.audioVolume(), 1.0f);
    pushKey(SDLK_m);
    steps(1);
    EXPECT_EQ(e.audioVolume(), 0.0f);
    EXPECT_EQ(e.prefs().GetInt(Plinthar::VQSettings::kSoundFxKey, 1), 0);
    EXPECT_NE(readFile(dir_ / "window" / "prefs.json").find("\"SettingsSoundFx\":0"), std::string::npos);
    pushKey(SDLK_m);
    steps(1);
    EXPECT_EQ(e.audioVolume(), 1.0f);
    EXPECT_EQ(e.prefs().GetInt(Plinthar::VQSettings::kSoundFxKey, 0), 1);
}

TEST_F(WindowTest, TheInterfacesButtonsAndSwitchesWorkWithTheMouse) {
    open(options());
    steps(10);
    eng::Engine& e = game->engine();
    eng::GameObject* button = findObject(e, "SettingsButton");
    eng::GameObject* settings = findObject(e, "SettingsCanvas");
    if (button == nullptr || settings == nullptr) {
        GTEST_SKIP() << "the scene has no settings button and screen";
    }
    ASSERT_FALSE(settings->activeSelf());
    const Vec2 at = game->gameToWindow(uiCentre(*button));
    pushMouse(SDL_MOUSEBUTTONDOWN, at);
    steps(1);
    pushMouse(SDL_MOUSEBUTTONUP, at);
    steps(2);
    ASSERT_TRUE(settings->activeSelf());

    eng::GameObject* sound = findObject(e, "SOUNDSwitch");
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(sound->getComponent<eng::Slider>()->value(), 1.0f);
    const Vec2 sw = game->gameToWindow(uiCentre(*sound));
    pushMouse(SDL_MOUSEBUTTONDOWN, sw);
    steps(1);
    pushMouse(SDL_MOUSEBUTTONUP, sw);
    steps(1);
    EXPECT_EQ(sound->getComponent<eng::Slider>()->value(), 0.0f);
    EXPECT_EQ(e.prefs().GetInt(Plinthar::VQSettings::kSoundFxKey, 1), 0);
    EXPECT_EQ(e.audioVolume(), 0.0f);
}

TEST_F(WindowTest, AScreenInFrontKeepsClicksFromTheButtonsBehindIt) {
    open(options());
    steps(2);
    eng::Engine& e = game->engine();
    // a button on a low canvas, and a shade on a higher one that can be shown over it
    eng::GameObject& low = e.CreateObject("TestLow");
    low.addComponent<eng::Canvas>().sortOrder = 100;
    eng::GameObject& b = e.CreateObject("TestButton", &low);
    auto& button = b.addComponent<eng::Button>();
    button.rect = {{0, -300}, {300, 150}};
    int clicks = 0;
    button.AddListener([&clicks] { ++clicks; });
    eng::GameObject& high = e.CreateObject("TestHigh");
    high.addComponent<eng::Canvas>().sortOrder = 101;
    auto& shade = e.CreateObject("Shade", &high).addComponent<eng::Image>();
    shade.rect = {{0, 0}, {1080, 1920}};
    shade.color = {0, 0, 0, 0.5f};
    const Vec2 at = game->gameToWindow({540, 660});
    auto click = [&] {
        pushMouse(SDL_MOUSEBUTTONDOWN, at);
        steps(1);
        pushMouse(SDL_MOUSEBUTTONUP, at);
        steps(1);
    };
    click();
    EXPECT_EQ(clicks, 0);
    high.setActive(false);
    steps(1);
    click();
    EXPECT_EQ(clicks, 1);
    // a press that slides off the button before it is let go does not click
    pushMouse(SDL_MOUSEBUTTONDOWN, at);
    steps(1);
    pushMouse(SDL_MOUSEMOTION, game->gameToWindow({540, 900}));
    steps(1);
    pushMouse(SDL_MOUSEBUTTONUP, game->gameToWindow({540, 900}));
    steps(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, ServicesWriteTheLogAndTheEventsAndRefuseAddressesThatAreNotHttps) {
    open(options());
    steps(10);
    eng::Engine& e = game->engine();
    for (const char* address :
         {"http://plinthar-rails.example/", "file:///etc/passwd", "javascript:alert(1)"}) {
        e.services().url->open(address);
        EXPECT_EQ(
            game->trace().count("log", "text",
                                std::string("Refused to open an address that is not https://: ") + address),
            1)
            << address;
    }
    game.reset(); // closes the files
    const std::string log = readFile(dir_ / "window" / "plinthar-rails.log");
    EXPECT_NE(log.find("Refused to open an address that is not https://: file:///etc/passwd"),
              std::string::npos);
    const std::string events = readFile(dir_ / "window" / "events.jsonl");
    EXPECT_NE(events.find("\"kind\":\"analytics\""), std::string::npos) << events;
    EXPECT_NE(events.find("\"status\":\"Start\""), std::string::npos) << events;
    // every line is one JSON object
    std::istringstream lines(events);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.front(), '{');
        EXPECT_EQ(line.back(), '}');
    }
}

TEST_F(WindowTest, EachRunWritesALogFileOfItsOwnAndTheLastFiveRunsAreKept) {
    const fs::path data = dir_ / "window";
    auto logFiles = [&] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(data)) {
            n += entry.path().filename().string().rfind(eng::sdl::kLogFile, 0) == 0 ? 1 : 0;
        }
        return n;
    };
    // five runs fill the five files; the sixth pushes the first one out
    for (int run = 1; run <= 6; ++run) {
        open(options());
        game->engine().services().log->log(eng::LogLevel::Info, "this is run " + std::to_string(run));
        steps(2);
        game.reset(); // closes the files
        ASSERT_EQ(logFiles(), std::min(run, 5)) << "after run " << run;
        for (int back = 0; back < std::min(run, 5); ++back) {
            const std::string text = readFile(eng::sdl::LogFile::pathOf(data, back));
            EXPECT_EQ(text.rfind("---- ", 0), 0u) << text; // starts with the run's start line
            EXPECT_NE(text.find("this is run " + std::to_string(run - back) + "\n"), std::string::npos)
                << "run " << run << ", file " << back << ": " << text;
            EXPECT_EQ(text.find("this is run"), text.rfind("this is run")) << "more than one run: " << text;
        }
    }
}

namespace {
struct Rumbles {
    std::vector<std::pair<Uint16, Uint16>> seen;
    static int rumble(void* self, Uint16 low, Uint16 high) {
        static_cast<Rumbles*>(self)->seen.emplace_back(low, high);
        return 0;
    }
};

// A virtual pad made a game controller, in SDL's own button and axis order.
int attachPad(void* userdata = nullptr, int (*rumble)(void*, Uint16, Uint16) = nullptr) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.userdata = userdata;
    desc.Rumble = rumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    return index >= 0 && SDL_IsGameController(index) == SDL_TRUE ? index : -1;
}
} // namespace

TEST_F(WindowTest, HapticPulsesRumbleAControllerPluggedInWhileTheGameRuns) {
    open(options());
    steps(2);
    eng::HapticsOut& haptics = *game->engine().services().haptics;
    haptics.pulse(eng::HapticType::HeavyImpact); // no controller yet: nothing happens

    Rumbles rumbles;
    const int index = attachPad(&rumbles, &Rumbles::rumble);
    if (index < 0) {
        GTEST_SKIP() << "no virtual game controller here: " << SDL_GetError();
    }
    steps(2); // the window hears of the new controller
    haptics.pulse(eng::HapticType::HeavyImpact);
    haptics.pulse(eng::HapticType::LightImpact);
    ASSERT_EQ(rumbles.seen.size(), 2u);
    EXPECT_GT(rumbles.seen[0].first, rumbles.seen[1].first); // a heavy pulse shakes harder than a light one

    SDL_JoystickDetachVirtual(index);
    steps(2);
    haptics.pulse(eng::HapticType::HeavyImpact); // unplugged: nothing, and nothing breaks
    EXPECT_EQ(rumbles.seen.size(), 2u);
}

TEST_F(WindowTest, AControllersDPadAndLeftStickSteerLikeTheArrowKeys) {
    // SDL keeps a controller's events from a program whose window lacks the keyboard focus, and the
    // offscreen window never has it
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    open(options());
    steps(40);
    const int index = attachPad();
    if (index < 0) {
        GTEST_SKIP() << "no virtual game controller here: " << SDL_GetError();
    }
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    steps(2); // the window hears of the new controller and opens it
    auto turns = [&] {
        std::vector<std::string> out;
        for (const std::string& l : game->trace().logLines()) {
            if (l.rfind("GO ", 0) == 0) {
                out.push_back(l.substr(3));
            }
        }
        return out;
    };
    // the axes report one after the other, x first: no move below passes the centre on its way
    auto stick = [&](Sint16 x, Sint16 y) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, x);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, y);
        steps(4); // the game reads the D-pad name the stick sends in the next frame
    };
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_PRESSED);
    steps(1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_RELEASED);
    steps(4);
    EXPECT_EQ(turns(), (std::vector<std::string>{"Up"}));

    stick(30000, 0);     // pushed to the right
    stick(20000, 30000); // still out, now mostly down: no second swipe
    stick(12000, 0);     // on its way back, not yet at the centre
    stick(12000, 30000);
    EXPECT_EQ(turns(), (std::vector<std::string>{"Up", "Right"}));
    stick(0, 0); // back at the centre
    stick(0, 30000);
    stick(0, 0);
    stick(-14000, 0); // not past half its range
    EXPECT_EQ(turns(), (std::vector<std::string>{"Up", "Right", "Down"}));
    stick(-30000, 0);
    EXPECT_EQ(turns(), (std::vector<std::string>{"Up", "Right", "Down", "Left"}));
    EXPECT_EQ(follower().currentDirection, Plinthar::SnakeManager::Direction::Left);

    // Start pauses as P does
    eng::GameObject* paused = findObject(game->engine(), "PauseCanvas");
    ASSERT_NE(paused, nullptr);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    steps(1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, SDL_RELEASED);
    steps(2);
    EXPECT_TRUE(paused->activeSelf());

    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    steps(2);
}

TEST_F(WindowTest, AMissingFontIsOneClearMessageAndExitCodeOne) {
    app::WindowedOptions o = options();
    o.fontFile = dir_ / "no-such-font.ttf";
    std::ostringstream err;
    EXPECT_EQ(app::runWindowed(o, err), 1);
    const std::string text = err.str();
    EXPECT_NE(text.find("no-such-font.ttf"), std::string::npos) << text;
    EXPECT_NE(text.find("fonts-dejavu-core"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

// The window shows the system's language unless the settings or the run name another: the first of
// the run's, the stored choice and the environment's wins.
TEST_F(WindowTest, TheWindowShowsTheSystemsLanguageUnlessTheSettingsOrTheRunNameAnother) {
    struct Case {
        const char* what;
        const char* environment; // LANGUAGE
        int stored;              // SettingsLanguage, -1: none
        std::optional<std::string> run;
        const char* expected;
        const char* levelLabel;
    };
    const std::vector<Case> cases{
        {"the system's", "uk:de", -1, {}, "uk", "РІВЕНЬ 3"},
        {"a system's the game does not have", "xx", -1, {}, "en", "LEVEL 3"},
        {"the stored over the system's", "uk", 5, {}, "it", "LIVELLO 3"},
        {"the system's again when the stored one is 0", "tr", 0, {}, "tr", "SEVİYE 3"},
        {"the run's over both", "uk", 5, "es", "es", "NIVEL 3"},
    };
    // the locale says nothing of a language, whatever the machine running the test has
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "C.UTF-8", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.reset();
        setenv("LANGUAGE", c.environment, 1);
        std::ofstream(dir_ / "window" / "prefs.json")
            << "{\"LEVEL\": 3, \"LEVELINDEX\": 2"
            << (c.stored >= 0 ? ", \"SettingsLanguage\": " + std::to_string(c.stored) : std::string()) << "}";
        app::WindowedOptions o = options();
        o.options.language = c.run;
        open(o);
        steps(3);
        EXPECT_STREQ(eng::languageInForce().code, c.expected);
        EXPECT_EQ(findObject(game->engine(), "LevelLabel")->getComponent<eng::Text>()->shown(), c.levelLabel);
    }
    game.reset();
    unsetenv("LANGUAGE");
    (void)eng::useLanguage(eng::kEnglish);
}
