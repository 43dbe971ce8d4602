// The player's options played through the real scene: the game speed slows the level clock and
// everything on it while real time goes on, the settings screen shows and stores every option, an
// option set for one run is not stored, old preference files load with the defaults, the effects'
// volume reaches the sound output, and the state shows it all.

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "app/headless/state.h"
#include "app/tools/bot.h"
#include "game/shell/PlayerOptions.h"
#include "game/shell/VQSettings.h"
#include "scene_fixture.h"

namespace {

using Json = nlohmann::json;
using Options = Plinthar::PlayerOptions;

class OptionsSceneTest : public SceneTest {
protected:
    Json state() { return Json::parse(app::stateJson(game->engine())); }
    // The options in the state without the key bindings, which the controls tests look at.
    Json options() {
        Json o = state()["settings"];
        o.erase("bindings");
        return o;
    }
    float clock() { return game->engine().time().timeScale; }
    // A game on a level past the tutorial with a game speed set for this run (0: none set).
    void startAt(int32_t runSpeed, std::map<std::string, int32_t> prefs = {}) {
        prefs.emplace("LEVEL", 3);
        prefs.emplace("LEVELINDEX", 2);
        app::GameConfig config;
        if (runSpeed != 0) {
            config.options.gameSpeed = runSpeed;
        }
        start(prefs, config);
    }
    const std::string& text(const std::string& element) {
        return findObject(game->engine(), element)->getComponentInChildren<eng::Text>(true)->text;
    }
    float sliderValue(const std::string& element) {
        return findObject(game->engine(), element)->getComponent<eng::Slider>()->value();
    }
    void openSettings() {
        tap(at("SettingsButton"));
        ASSERT_EQ(state()["frontScreen"], "settings");
    }
    // The settings, then the accessibility options over them: the game speed, reduced motion, the
    // text size and the swipe distance.
    void openAccessibility() {
        openSettings();
        tap(at("AccessibilityButton"));
        ASSERT_EQ(state()["frontScreen"], "accessibility");
    }
    // The accessibility options closed when open (Escape, and their closing), then the settings' CLOSE,
    // and the half second of its closing.
    void closeSettings() {
        if (state()["frontScreen"] == "accessibility") {
            game->key("Escape");
            game->runSeconds(0.6);
            ASSERT_EQ(state()["frontScreen"], "settings");
        }
        tap(at("CloseButton"));
        game->runSeconds(0.6);
        ASSERT_EQ(state()["screens"], Json::array({"game"}));
    }
    // A level restarted: the scene reloads and wakes again.
    void reload() {
        gm().RestartLevel();
        game->runFrames(3);
    }
    // The effects' gain the sound output was last given, as the trace recorded it (1 when never).
    double recordedGain() {
        const auto changes = game->trace().ofKind("audio");
        return changes.empty() ? 1.0 : std::stod(changes.back()->field("effectsGain"));
    }
};

// The train covers board units at a rate in real time that follows the game speed: 5.6 units a second
// of game time, and a second of game time is 1/speed of real time.
TEST_F(OptionsSceneTest, TheTrainDrivesAtTheGameSpeedInRealTime) {
    for (int32_t speed : Options::kGameSpeeds) {
        SCOPED_TRACE(speed);
        game.reset();
        startAt(speed);
        const float factor = static_cast<float>(speed) / 100.0f;
        EXPECT_FLOAT_EQ(clock(), factor);
        parkBlocksAway();
        steer(D::Up);
        game->runFrames(6); // under way
        const float from = locoPosition().y;
        game->runSeconds(0.75);
        const float perRealSecond = (locoPosition().y - from) / 0.75f;
        // a fixed step of 0.02 s moves 0.112 units: the count of steps in the span rounds to one either way
        EXPECT_NEAR(perRealSecond, 5.6f * factor, 0.112f / 0.75f);
        EXPECT_EQ(gm().gameState, Plinthar::GameManager::GameState::Started);
    }
}

// A block lives its seconds of game time, so its life in real time grows by 1/speed; the same holds
// for every routine of the level, and the state's t counts game time while the frames count real time.
TEST_F(OptionsSceneTest, ABlocksLifeAndTheGameClockStretchInRealTimeAtALowerSpeed) {
    struct Case {
        int32_t speed;
        int64_t realFrames; // 2 s of game time
    };
    for (const Case& c : {Case{100, 120}, Case{85, 141}, Case{70, 171}}) {
        SCOPED_TRACE(c.speed);
        game.reset();
        startAt(c.speed);
        parkBlocksAway();
        Plinthar::FoodManager& block = blockAt(0);
        block.timeLeftDespawn = 2;
        const double t0 = game->engine().time().time;
        const int64_t from = frame();
        ASSERT_TRUE(game->runUntil([&] { return block.isDespawning; }, 5));
        EXPECT_NEAR(static_cast<double>(frame() - from), static_cast<double>(c.realFrames), 1.0);
        EXPECT_NEAR(game->engine().time().time - t0, 2.0, 0.02); // within a frame of game time
        const Json s = state();
        EXPECT_EQ(s["frame"].get<int64_t>(), frame());
        EXPECT_NEAR(s["t"].get<double>(), game->engine().time().time, 1e-4);
    }
}

// At the slowest speed the bot still wins a level: eating, merging, the win sequence with its drop-off
// and the next level stored, all on the slower clock.
TEST_F(OptionsSceneTest, ALevelIsWonAtTheSlowestSpeed) {
    startAt(70);
    app::Bot bot(*game);
    const app::LevelResult r = bot.playLevel(240);
    ASSERT_EQ(r.outcome, app::LevelResult::Outcome::Won) << r.why;
    EXPECT_TRUE(game->runUntil([&] { return stored("LEVEL") == 4; }, 20));
    game->runFrames(3);
    EXPECT_FLOAT_EQ(clock(), 0.7f) << "the next level runs at the same speed";
}

// The stored speed is the level clock's rate after a reload, behind a screen that closes, and after
// the tutorial's ContinueGame; while a screen is open the clock stands still.
TEST_F(OptionsSceneTest, TheStoredSpeedHoldsAcrossReloadsScreensAndContinue) {
    startAt(0, {{Options::kGameSpeedKey, 70}});
    EXPECT_FLOAT_EQ(clock(), 0.7f);
    openAccessibility();
    EXPECT_EQ(clock(), 0.0f);
    EXPECT_EQ(text("GAME SPEEDChooser"), "70 %");
    closeSettings();
    EXPECT_FLOAT_EQ(clock(), 0.7f);
    gm().PauseGame();
    gm().ContinueGame();
    EXPECT_FLOAT_EQ(clock(), 0.7f);
    reload();
    EXPECT_FLOAT_EQ(clock(), 0.7f);
    EXPECT_EQ(state()["settings"]["gameSpeed"], 70);
}

// --game-speed sets the speed for the run without storing it, reloads included; a press on the chooser
// stores the next value (wrapping after the last) and the level runs at it once the screen closes.
TEST_F(OptionsSceneTest, ASpeedForTheRunIsNotStoredButTheChoosersChoiceIs) {
    startAt(85);
    EXPECT_FLOAT_EQ(clock(), 0.85f);
    reload();
    EXPECT_FLOAT_EQ(clock(), 0.85f);
    EXPECT_EQ(stored(Options::kGameSpeedKey), -999);
    openAccessibility();
    EXPECT_EQ(text("GAME SPEEDChooser"), "85 %");
    closeSettings();
    EXPECT_EQ(stored(Options::kGameSpeedKey), -999) << "opening and closing stores nothing";

    struct Press {
        const char* caption;
        int32_t stored;
        float clock;
    };
    for (const Press& p : {Press{"70 %", 70, 0.7f}, Press{"100 %", 100, 1.0f}, Press{"85 %", 85, 0.85f}}) {
        SCOPED_TRACE(p.caption);
        openAccessibility();
        tap(at("GAME SPEEDChooser"));
        EXPECT_EQ(text("GAME SPEEDChooser"), p.caption);
        EXPECT_EQ(stored(Options::kGameSpeedKey), p.stored);
        EXPECT_EQ(clock(), 0.0f) << "the screen still stands the level still";
        closeSettings();
        EXPECT_FLOAT_EQ(clock(), p.clock);
    }
    openAccessibility();
    tap(at("GAME SPEEDChooser")); // 70, then a reload
    closeSettings();
    reload();
    EXPECT_FLOAT_EQ(clock(), 0.7f) << "the stored choice, not the run's 85";
    const std::string file = [&] {
        std::ifstream in(dir_ / "prefs.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_NE(file.find("\"SettingsGameSpeed\":70"), std::string::npos) << file;
}

// A file from before these options, or one holding a value an option does not have, loads with the
// defaults; the screen shows them, and looking at them stores nothing.
TEST_F(OptionsSceneTest, OldOrStrangePreferencesLoadWithTheDefaults) {
    const std::map<std::string, int32_t> old{
        {"SettingsSoundFx", 1}, {"SettingsVibrations", 0}, {"COINS", 12}};
    const std::map<std::string, int32_t> strange{{Options::kGameSpeedKey, 50},
                                                 {Options::kReducedMotionKey, 7},
                                                 {Options::kTextSizeKey, 0},
                                                 {Options::kSfxVolumeKey, 250},
                                                 {Options::kSwipeDistanceKey, 66}};
    for (const auto& prefs : {old, strange}) {
        game.reset();
        startAt(0, prefs);
        // the options' own keys (the two switches store theirs as they first show, as ever)
        const auto optionKeys = [&] {
            std::map<std::string, int32_t> keys;
            for (const char* key : {Options::kGameSpeedKey, Options::kReducedMotionKey, Options::kTextSizeKey,
                                    Options::kSfxVolumeKey, Options::kSwipeDistanceKey}) {
                if (const int32_t v = stored(key); v != -999) {
                    keys[key] = v;
                }
            }
            return keys;
        };
        const auto before = optionKeys();
        EXPECT_EQ(options(), Json::parse(R"({"gameSpeed": 100, "reducedMotion": false,
            "textSize": 100, "sfxVolume": 100, "swipeDistance": 65, "sound": true,
            "vibrations": )" + std::string(prefs == old ? "false" : "true") +
                                         "}"));
        EXPECT_FLOAT_EQ(clock(), 1.0f);
        openAccessibility();
        EXPECT_EQ(text("GAME SPEEDChooser"), "100 %");
        EXPECT_EQ(text("TEXT SIZEChooser"), "100 %");
        EXPECT_EQ(text("SWIPE DISTANCEChooser"), "NORMAL");
        EXPECT_EQ(sliderValue("EFFECTS VOLUMESlider"), 100.0f);
        EXPECT_EQ(text("EFFECTS VOLUMEValue"), "100");
        EXPECT_EQ(sliderValue("REDUCED MOTIONSwitch"), 0.0f);
        closeSettings();
        EXPECT_EQ(optionKeys(), before);
    }
}

// The volume slider stores a whole number, and the sound output mixes with its gain from then on and
// in the next game; the sound switch keeps its own key and the global volume.
TEST_F(OptionsSceneTest, TheEffectsVolumeReachesTheSoundOutput) {
    startAt(0);
    EXPECT_EQ(recordedGain(), 1.0);
    openSettings();
    const eng::Vec2 slider = at("EFFECTS VOLUMESlider");
    const eng::Vec2 at30 = slider + eng::Vec2{-105 + 0.3f * 210, 0}; // 30 % along its 210 pixels
    tap(at30);
    EXPECT_EQ(stored(Options::kSfxVolumeKey), 30);
    EXPECT_EQ(text("EFFECTS VOLUMEValue"), "30");
    EXPECT_DOUBLE_EQ(recordedGain(), 0.3);
    EXPECT_EQ(stored(Plinthar::VQSettings::kSoundFxKey), 1) << "the sound stays on";
    EXPECT_EQ(game->engine().audioVolume(), 1.0f);
    const Json s = state();
    EXPECT_DOUBLE_EQ(s["audio"]["effectsGain"].get<double>(), 0.3);
    EXPECT_DOUBLE_EQ(s["audio"]["volume"].get<double>(), 1.0);
    EXPECT_EQ(s["settings"]["sfxVolume"], 30);

    // the sound switch off and on again leaves the gain alone
    tap(at("SOUNDSwitch"));
    tap(at("SOUNDSwitch"));
    EXPECT_EQ(stored(Plinthar::VQSettings::kSoundFxKey), 1);
    EXPECT_DOUBLE_EQ(recordedGain(), 0.3);
    closeSettings();
    const size_t changes = game->trace().ofKind("audio").size();
    reload();
    EXPECT_EQ(game->trace().ofKind("audio").size(), changes) << "a reload hands over no new gain";

    // a new game with the stored volume starts with its gain
    game.reset();
    start({{Options::kSfxVolumeKey, 30}});
    EXPECT_DOUBLE_EQ(recordedGain(), 0.3);
    EXPECT_FLOAT_EQ(game->engine().effectsGain(), 0.3f);
}

// The state's settings object shows every option in force, one set for the run included, and the two
// switches as stored; the other choosers and the reduced-motion switch store through the screen.
TEST_F(OptionsSceneTest, TheStateShowsEveryOptionAndTheScreenStoresEach) {
    app::GameConfig config;
    config.options.reducedMotion = true;
    config.options.textSize = 150;
    start({{"LEVEL", 3}, {"LEVELINDEX", 2}, {Options::kSwipeDistanceKey, 40}, {"SettingsSoundFx", 0}},
          config);
    EXPECT_EQ(options(), Json::parse(R"({"gameSpeed": 100, "reducedMotion": true, "textSize": 150,
        "sfxVolume": 100, "swipeDistance": 40, "sound": false, "vibrations": true})"));
    openAccessibility();
    EXPECT_EQ(sliderValue("REDUCED MOTIONSwitch"), 1.0f);
    EXPECT_EQ(text("TEXT SIZEChooser"), "150 %");
    EXPECT_EQ(text("SWIPE DISTANCEChooser"), "SHORT");
    tap(at("REDUCED MOTIONSwitch"));
    tap(at("TEXT SIZEChooser"));
    tap(at("SWIPE DISTANCEChooser"));
    tap(at("SWIPE DISTANCEChooser"));
    EXPECT_EQ(text("TEXT SIZEChooser"), "100 %");
    EXPECT_EQ(text("SWIPE DISTANCEChooser"), "LONG");
    EXPECT_EQ(stored(Options::kReducedMotionKey), 0);
    EXPECT_EQ(stored(Options::kTextSizeKey), 100);
    EXPECT_EQ(stored(Options::kSwipeDistanceKey), 100);
    EXPECT_EQ(options(), Json::parse(R"({"gameSpeed": 100, "reducedMotion": false, "textSize": 100,
        "sfxVolume": 100, "swipeDistance": 100, "sound": false, "vibrations": true})"));
    closeSettings();
    reload();
    EXPECT_EQ(state()["settings"]["textSize"], 100) << "the stored choice over the run's 150";
}

} // namespace
