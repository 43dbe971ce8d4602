// The player shell's screens played headless: the screens manager's openings, closings and labels,
// the level path, the win screen past the last level, the store address of the rating prompt and the
// camera rig.

#include <cstdlib>
#include <functional>
#include <string>

#include "app/headless/input_script.h"
#include "game/scene/anim_states.h"
#include "game/shell/LevelSelector.h"
#include "game/shell/RateGame.h"
#include "game/shell/UIManager.h"
#include "game/shell/WinScreen.h"
#include "game/train/VQCameraController.h"
#include "platform/animator.h"
#include "platform/render.h"
#include "scene_fixture.h"
#include "tests/game/component_fixture.h"

namespace {

// Shortcuts to the shell's screens. Both look their object up anew at every call and dereference
// it unchecked, so a game must be running and the name must exist in its scene. A restart rebuilds
// the scene, so a reference obtained before one must not be used after it.
class ScreensSceneTest : public SceneTest {
protected:
    UIManager& ui() { return *UIManager::Instance.get(); }
    eng::GameObject& object(const char* name) { return *findObject(game->engine(), name); }
};

TEST_F(ScreensSceneTest, TheRatingScreenOpensOnlyAfterFiveSecondsOfRealTimeAndAReloadKeepsThatClock) {
    startPlaying();
    eng::GameObject& rating = object("RateCanvas");
    ui().ShowRateUsScreen();
    EXPECT_FALSE(rating.activeSelf()) << "too early";
    EXPECT_FALSE(ui().screenIsOpen);
    // At 60 frames a second, the three frames of start and these 4.95 s bring the clock to about 5
    // s, which must still be refused. The 0.1 s that follows takes it clearly past the limit.
    game->runSeconds(4.95);
    ui().ShowRateUsScreen();
    EXPECT_FALSE(rating.activeSelf()) << game->engine().time().realtimeSinceStartup;
    game->runSeconds(0.1);
    ui().ShowRateUsScreen();
    EXPECT_TRUE(rating.activeSelf());
    EXPECT_TRUE(ui().screenIsOpen);

    // Hiding takes effect in two steps: the stored answer and screenIsOpen change at once, while
    // the canvas stays active to play its outro. The two waits below put its end between 0.45 s
    // and 0.55 s after the call.
    ui().HideRateUsScreen();
    EXPECT_EQ(stored("RateLater"), 1);
    EXPECT_FALSE(ui().screenIsOpen);
    EXPECT_TRUE(rating.activeSelf()) << "it fades out first";
    EXPECT_EQ(rating.getComponent<eng::Animator>()->currentState(), scene::anim::kRatingOutro);
    game->runSeconds(0.45);
    EXPECT_TRUE(rating.activeSelf());
    game->runSeconds(0.1);
    EXPECT_FALSE(rating.activeSelf());

    // The restart replaces the canvas that `rating` refers to, hence the fresh lookup below. The
    // screen opens again although RateLater was stored above: a direct call to ShowRateUsScreen is
    // not held back by that answer.
    gm().RestartLevel();
    game->runFrames(3);
    ui().ShowRateUsScreen();
    EXPECT_TRUE(object("RateCanvas").activeSelf()) << "real time went on across the reload";
}

TEST_F(ScreensSceneTest, EachScreenClosesWithItsOwnStateAndIsGoneHalfASecondLaterEvenWithoutAnimator) {
    startPlaying();
    // Pairs each screen with the manager's methods that open and close it, as member pointers, so
    // that one loop body can drive them all. `outro` is the animator state expected right after
    // the hide.
    struct Case {
        const char* canvas;
        void (UIManager::*show)();
        void (UIManager::*hide)();
        eng::AnimKey outro;
    };
    for (const Case& c : {Case{"SettingsCanvas", &UIManager::ShowSettingsScreen,
                               &UIManager::HideSettingsScreen, scene::anim::kSettingsOutro},
                          Case{"LevelSelectorCanvas", &UIManager::ShowLevelSelector,
                               &UIManager::HideLevelSelector, scene::anim::kLevelSelectorOutro}}) {
        SCOPED_TRACE(c.canvas);
        eng::GameObject& screen = object(c.canvas);
        (ui().*c.show)();
        EXPECT_TRUE(screen.activeSelf());
        EXPECT_TRUE(ui().screenIsOpen);
        (ui().*c.hide)();
        EXPECT_EQ(screen.getComponent<eng::Animator>()->currentState(), c.outro);
        // Slightly more than the half second a closing screen is given, so the check does not hang
        // on the exact frame in which the canvas is switched off.
        game->runSeconds(0.55);
        EXPECT_FALSE(screen.activeSelf());
        // without its animation controller the screen still goes
        game->engine().Destroy(*screen.getComponent<eng::Animator>());
        // One frame passes between removing the animator and opening the screen again, so the
        // second round starts without it. The close must then come from something other than the
        // outro's playback.
        game->frame();
        (ui().*c.show)();
        (ui().*c.hide)();
        game->runSeconds(0.55);
        EXPECT_FALSE(screen.activeSelf());
    }
}

TEST_F(ScreensSceneTest, TheLevelLabelWritesAnyNumberInPlainDigits) {
    startPlaying();
    // The level number gets no grouping, so 1000 stays "1000", unlike the coin total of the level
    // path, where 12345 reads "12,345". Zero and negative numbers are written as they are, too.
    for (const auto& [n, text] : std::vector<std::pair<int32_t, std::string>>{
             {0, "LEVEL 0"}, {1000, "LEVEL 1000"}, {-3, "LEVEL -3"}, {7, "LEVEL 7"}}) {
        ui().UpdateLevelLabel(n);
        EXPECT_EQ(ui().levelLabelText->text, text);
    }
    ui().UpdateLevelHint(eng::tr("Make a {0} to clear it").number(64));
    EXPECT_EQ(ui().levelHintText->text, "Make a 64 to clear it");
    // Winning and resetting are checked as a pair: the tick and the animator state set by
    // HintOnWin must both be undone by ResetHint, or the next level would begin with its hint
    // already ticked.
    ui().HintOnWin();
    EXPECT_TRUE(ui().hintTick->activeSelf());
    EXPECT_EQ(ui().levelHintAnimator->currentState(), scene::anim::kOnWin);
    ui().ResetHint();
    EXPECT_FALSE(ui().hintTick->activeSelf());
    EXPECT_EQ(ui().levelHintAnimator->currentState(), scene::anim::kIdle);
}

// A player opens the settings in the middle of a level and reads them for ten seconds.
TEST_F(ScreensSceneTest, SettingsOpenedForTenSecondsLeaveTheTrainWhereItWasAndTheLevelGoesOn) {
    startPlaying();
    parkBlocks();
    const eng::Vec2 gear = at("SettingsButton");
    const eng::Vec2 close = at("CloseButton");
    // Each script line is a time in seconds, an action and a screen position. The first three
    // lines swipe up by 100 pixels, past the 65 a turn needs, so the train is moving before the
    // settings button is tapped at 1.0 s. The close button is pressed at 11.0 s and released at
    // 11.05 s.
    const std::string script = "0.5 down 540 800\n0.55 move 540 900\n0.6 up 540 900\n" // up
                               "1.0 down " +
                               std::to_string(gear.x) + " " + std::to_string(gear.y) + "\n1.05 up " +
                               std::to_string(gear.x) + " " + std::to_string(gear.y) + "\n11.0 down " +
                               std::to_string(close.x) + " " + std::to_string(close.y) + "\n11.05 up " +
                               std::to_string(close.x) + " " + std::to_string(close.y) + "\n";
    app::ParseResult parsed = app::parseInputScript(script, "settings.txt");
    ASSERT_EQ(parsed.error, "");
    app::InputPlayer player(parsed.events);
    eng::Vec3 before;
    for (int i = 0; i < 60 * 12; ++i) {
        // The time the coming frame will reach, so that the player hands over the events due by
        // then.
        const double t = game->seconds() + app::kFrameSeconds;
        game->frame(player.next(t));
        // The reference position is taken 0.15 s after the settings button was released. The
        // tolerance is needed because t is a floating-point sum and may miss 1.2 by a rounding
        // error; without it `before` might never be set.
        if (std::abs(t - 1.2) < 1e-6) {
            before = locoPosition();
        }
        if (t > 1.2 && t < 11.05) { // the level goes on as the close is tapped, while the outro plays
            ASSERT_EQ(locoPosition(), before) << "at " << t;
        }
    }
    // The train was sent up, so its progress shows in y. The loop covers 12 s, which leaves about
    // a second after the close for it to cover more than one unit.
    EXPECT_GT(locoPosition().y, before.y + 1) << "it drove on";
    EXPECT_EQ(logCount("LOSE!"), 0);
    EXPECT_EQ(gm().gameState, Plinthar::GameManager::GameState::Started);
}

TEST_F(ScreensSceneTest, TheLevelPathShowsTheLevelsAroundTheStoredOneWithTheirTargets) {
    startPlaying(5);
    tap(at("LevelsButton"));
    eng::GameObject& selector = object("LevelSelectorCanvas");
    ASSERT_TRUE(selector.activeSelf());
    EXPECT_EQ(ui().levelLabelText->text, "LEVEL 5");
    EXPECT_EQ(ui().levelHintText->text, "Make a " + std::to_string(gm().levelTarget) + " to clear it");
    const LevelSelector& path = *selector.getComponent<LevelSelector>();
    const std::vector<int32_t> targets = catalogueTargets(game->engine());
    ASSERT_EQ(path.rows.size(), 7u);
    for (size_t i = 0; i < path.rows.size(); ++i) {
        // Seven rows centred on level 5 begin three levels earlier, so row 0 is level 2, row 3 is
        // level 5 and row 6 is level 8.
        const int32_t level = 2 + static_cast<int32_t>(i);
        SCOPED_TRACE(level);
        const std::string label = path.rows[i].label->text;
        EXPECT_NE(label.find("LEVEL " + std::to_string(level)), std::string::npos) << label;
        // rfind with position 0 matches only at the start of the label, so this is a prefix test.
        // Rows 0 to 2 (levels 2 to 4) must have the tick, row 3 the arrow and the current colour,
        // and rows 4 to 6 none of these.
        EXPECT_EQ(label.rfind("\u2714", 0) == 0, level < 5) << label; // cleared: ticked
        EXPECT_EQ(label.rfind("\u25B6", 0) == 0, level == 5) << label;
        EXPECT_EQ(path.rows[i].background->color == path.currentColor, level == 5);
        EXPECT_EQ(path.rows[i].target->text, std::to_string(targets[static_cast<size_t>(level - 1)]));
    }
    EXPECT_EQ(path.rows[3].target->text, std::to_string(gm().levelTarget));
    EXPECT_EQ(path.coinsLabel->text, "0 coins earned");
    EXPECT_EQ(stored("LEVEL"), 5) << "it only shows";
    EXPECT_EQ(game->trace().count("scene", "name", "Game"), 1);
}

TEST_F(ScreensSceneTest, TheLevelPathShowsTheCoinsEarnedInAllGroupedByThrees) {
    // The two coin values differ on purpose: the label must come from COINSTOTAL, not from the 20
    // in COINS.
    start({{"LEVEL", 4}, {"LEVELINDEX", 3}, {"COINS", 20}, {"COINSTOTAL", 12345}});
    tap(at("LevelsButton"));
    EXPECT_EQ(object("CoinsEarned").getComponent<eng::Text>()->text, "12,345 coins earned");
}

TEST(LevelPath, LevelsPastTheLastRecordGoOnFromTheSecondAndTheFirstRowsNeverGoBelowOne) {
    struct Case {
        int32_t level;
        size_t records, record;
    };
    // With 32 records, level 32 uses the last one (31) and level 33 goes on at 1, not 0. The
    // repeating part is therefore 31 levels long: 63 reaches record 31 and 64 is back at 1. With a
    // single record there is no second to go on from, so the result is 0, as it is for a negative
    // level or no records at all.
    for (const Case& c : {Case{1, 32, 0}, Case{32, 32, 31}, Case{33, 32, 1}, Case{63, 32, 31},
                          Case{64, 32, 1}, Case{5, 1, 0}, Case{-4, 32, 0}, Case{9, 0, 0}}) {
        EXPECT_EQ(LevelSelector::recordOf(c.level, c.records), c.record) << c.level << " of " << c.records;
    }
    // The current level sits in the middle of the seven rows: 10 - 3 gives 7. For level 3 the same
    // sum gives 0, which is raised to 1.
    EXPECT_EQ(LevelSelector::firstShown(1, 7), 1);
    EXPECT_EQ(LevelSelector::firstShown(3, 7), 1);
    EXPECT_EQ(LevelSelector::firstShown(10, 7), 7);
}

TEST_F(ScreensSceneTest, TheFirstWinOfTheLastLevelSaysAllLevelsAreClearedOnce) {
    const int32_t records = 32;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // The running game ends before the next one starts on the same folder. start then writes
        // prefs.json anew, so the second pass sees the flag it is given and not what the first
        // pass stored.
        game.reset();
        start({{"LEVEL", records}, {"LEVELINDEX", records - 1}, {"AllLevelsCleared", pass}});
        ASSERT_EQ(catalogueTargets(game->engine()).size(), static_cast<size_t>(records));
        WinScreen& screen = *object("CanvasWin").getComponent<WinScreen>();
        // The order matters: LevelWon stores the flag before the canvas is shown, so on the first
        // pass it already reads 1 when the subtitle appears. The choice of text must therefore
        // rest on the value from before the win.
        screen.LevelWon(); // in the frame of the win, which stores the flag with the rest of it
        EXPECT_EQ(stored("AllLevelsCleared"), 1);
        gm().canvasWin->setActive(true); // as the win sequence shows it later
        EXPECT_EQ(screen.subtitle->text, pass == 0 ? "All levels cleared!" : "All aboard for the next level");
    }
}

TEST(StoreAddress, OnlyAnHttpsAddressCountsAndTheEnvironmentOverridesTheBuild) {
    struct Case {
        const char* environment;
        const char* built;
        const char* address;
        bool problem;
    };
    // With no environment value the built address counts; an https address in the environment
    // replaces it. The http and javascript addresses are refused, and `problem` must then hold a
    // message. It is declared inside the loop so that a message from one case cannot pass for
    // another's.
    for (const Case& c :
         {Case{nullptr, "", "", false},
          Case{nullptr, "https://store.example/app", "https://store.example/app", false},
          Case{"https://other.example/x", "https://store.example/app", "https://other.example/x", false},
          Case{"", "https://store.example/app", "", false}, Case{"http://store.example", "", "", true},
          Case{"javascript:alert(1)", "", "", true}}) {
        std::string problem;
        EXPECT_EQ(storeAddress(c.environment, c.built, problem), c.address);
        EXPECT_EQ(!problem.empty(), c.problem);
    }
}

TEST_F(ScreensSceneTest, WithNoStoreAddressTheRateButtonOnlyRemembersAndCloses) {
    startPlaying();
    RateGame& rate = *RateGame::Instance.get();
    // Cleared here so that the test does not depend on an address configured in the build or the
    // environment.
    rate.android_URL.clear();
    rate.ShowRateApp();
    rate.RateUs();
    EXPECT_EQ(stored("AlreadyRated"), 1);
    // No frame runs between RateUs and this check, so the canvas must be inactive immediately,
    // with no outro to wait for.
    EXPECT_FALSE(object("RateCanvas").activeSelf());
    EXPECT_TRUE(game->trace().ofKind("url").empty());
    rate.android_URL = "https://store.example/app";
    // RateUs is called a second time with AlreadyRated stored: that flag does not stop it from
    // opening the address, and the trace must show exactly one opening.
    rate.RateUs();
    EXPECT_EQ(game->trace().count("url", "address", "https://store.example/app"), 1);
}

TEST(CameraRig, FollowsNoLowerThanItsMinimumHeightAndLandsInOneFrameWhenTheRateIsHighEnough) {
    struct Case {
        float targetY, speed, expectY;
    };
    // A target at -10 is held at the minimum of -6, while one at 3 is followed exactly. Speed 60
    // gives a factor of 60 / 60 = 1; speed 600 gives 10, which must still land on the target and
    // not overshoot it.
    for (const Case& c : {Case{-10, 60, -6}, Case{3, 60, 3}, Case{3, 600, 3}}) {
        Plinthar::VQCameraController* rig = nullptr;
        eng::GameObject* cam = nullptr;
        eng::GameObject* target = nullptr;
        testing_support::ComponentWorld world([&](eng::Engine& e) {
            eng::GameObject& r = e.CreateObject("rig");
            r.transform().setPosition({0, 1, -10});
            rig = &r.addComponent<Plinthar::VQCameraController>();
            cam = &e.CreateObject("cam", &r);
            cam->transform().setLocalPosition({0, 0, 0});
            cam->addComponent<eng::Camera>();
            target = &e.CreateObject("target");
            target->transform().setPosition({0, c.targetY, -10});
        });
        // This frame lets the new components start with nothing to follow. Speeds, zoom and target
        // are set after it, so the next frame alone has to cover the whole way.
        world.frame();
        rig->moveSpeed = c.speed; // a factor of speed / 60 a frame: 1 or more lands at once
        rig->zoomSpeed = c.speed;
        rig->targetZoom = 2;
        rig->followTarget = *target;
        world.frame();
        const eng::Vec3 p = rig->transform().position();
        EXPECT_NEAR(p.y, c.expectY, 1e-4) << c.targetY;
        EXPECT_NEAR(p.z, -10, 1e-4);
        EXPECT_NEAR(cam->transform().localPosition().z, 2, 1e-4) << "the camera slid to its zoom offset";
    }
    // with nothing to follow, the rig and its camera stay where they are
    Plinthar::VQCameraController* rig = nullptr;
    testing_support::ComponentWorld still([&](eng::Engine& e) {
        eng::GameObject& r = e.CreateObject("rig");
        r.transform().setPosition({1, 2, 3});
        rig = &r.addComponent<Plinthar::VQCameraController>();
        e.CreateObject("cam", &r).addComponent<eng::Camera>();
    });
    still.frames(10);
    EXPECT_EQ(rig->transform().position(), (eng::Vec3{1, 2, 3}));
}

} // namespace

// The rating prompt of the level start: at stored level 19 once the game has been played for more
// than 30 s of real time (the level start after a restart, here), and not again after RATE (in this
// run or the next) or after LATER (in this run, restarts included).
TEST_F(ScreensSceneTest, TheRatingPromptOpensAtLevelNineteenAfterThirtySecondsAndNotAgainOnceAnswered) {
    struct Case {
        const char* answer;
        std::function<void()> give;
    };
    // The answers are stored as functions because each must act on the game running at that
    // moment: the buttons are looked up when the function is called, after the restart has built a
    // new scene.
    const std::vector<Case> cases{
        {"LATER",
         [&] {
             tap(at("LaterButton"));
         }},
        {"Escape",
         [&] {
             game->key("Escape");
         }},
        {"RATE",
         [&] {
             tap(at("RateButton"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        game.reset();
        // Writing the preferences anew also drops the answer stored by the previous case, so each
        // case begins with a player who has not been asked.
        start({{"LEVEL", 19}, {"LEVELINDEX", 18}});
        // the scene is built anew at every restart: the prompt is looked up each time
        const auto prompt = [&] {
            return object("RateCanvas").activeSelf();
        };
        EXPECT_FALSE(prompt()) << "the game has not been played for 30 s yet";
        game->runSeconds(31); // the train stands until the first swipe
        const auto restart = [&] {
            gm().RestartLevel();
            game->runFrames(3);
        };
        restart();
        ASSERT_TRUE(prompt()) << "the level start after 30 s of play asks";
        EXPECT_EQ(game->engine().time().timeScale, 0.0f) << "the prompt is a modal screen";
        c.give();
        // Long enough for a closing screen to fade out and be switched off before the check.
        game->runSeconds(1);
        EXPECT_FALSE(prompt());
        restart();
        EXPECT_FALSE(prompt()) << "asked again in the same run";
        if (std::string(c.answer) == "RATE") {
            EXPECT_EQ(stored("AlreadyRated"), 1);
            // a new run on the same folder: a player who rated is not asked again
            game.reset();
            // The game is built directly on the folder, with no preferences written first, so it
            // reads those the previous run left there. Passing a new set to start would overwrite
            // the stored AlreadyRated and defeat the check.
            app::GameConfig config;
            config.dataDir = dir_;
            game = std::make_unique<app::HeadlessGame>(config);
            game->runSeconds(31);
            restart();
            EXPECT_FALSE(prompt());
        }
    }
}

// RATE thanks the player with a notice that goes by itself and stops nothing.
TEST_F(ScreensSceneTest, RateThanksThePlayerForTwoSeconds) {
    startPlaying();
    RateGame& rate = *RateGame::Instance.get();
    rate.ShowRateApp();
    game->frame();
    rate.RateUs();
    game->frame();
    eng::GameObject* label = findObject(game->engine(), "HintLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getComponent<eng::Text>()->text, "Thanks!");
    // An open prompt sets the time scale to 0, so this also shows that RateUs leaves the game
    // running at normal speed.
    EXPECT_EQ(game->engine().time().timeScale, 1.0f) << "the notice is not modal";
    // The two waits bracket the notice's two seconds: it must still be there after about 1.5 s and
    // be gone after about 2.5 s.
    game->runSeconds(1.5);
    EXPECT_EQ(label->getComponent<eng::Text>()->text, "Thanks!");
    game->runSeconds(1);
    EXPECT_NE(label->getComponent<eng::Text>()->text, "Thanks!");
}
