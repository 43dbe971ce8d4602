// The interface played headless through the real scene: an input script taps the settings button
// and switches and uses the keys, a screen in front keeps taps from the buttons behind it, the
// steering hint and the sound notice, and the open screens in the state file.

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <sstream>

#include "app/headless/input_script.h"
#include "app/headless/state.h"
#include "game/shell/VQSettings.h"
#include "scene_fixture.h"

namespace {

using Json = nlohmann::json;
using D = Plinthar::SnakeManager::Direction;

class InterfaceSceneTest : public SceneTest {
protected:
    Json state() { return Json::parse(app::stateJson(game->engine())); }
    std::vector<std::string> screens() { return state()["screens"].get<std::vector<std::string>>(); }
    // Plays the script's frames until `seconds` since the start of the game.
    void playUntil(app::InputPlayer& player, double seconds) {
        while (game->seconds() + app::kFrameSeconds <= seconds + 1e-9) {
            game->frame(player.next(game->seconds() + app::kFrameSeconds));
        }
    }
    eng::GameObject& hintPanel() { return *findObject(game->engine(), "HintPanel"); }
    const eng::Text& hintLabel() {
        return *findObject(game->engine(), "HintLabel")->getComponent<eng::Text>();
    }
    float sound() { return findObject(game->engine(), "SOUNDSwitch")->getComponent<eng::Slider>()->value(); }
};

std::string line(double t, const char* event, eng::Vec2 p) {
    std::ostringstream s;
    s << t << " " << event << " " << p.x << " " << p.y << "\n";
    return s.str();
}

TEST_F(InterfaceSceneTest, AScriptedPlayerSetsBothSwitchesClosesTheScreenAndUsesTheKeys) {
    startPlaying();
    std::string script;
    auto tapAt = [&](double t, eng::Vec2 p) {
        script += line(t, "down", p) + line(t + 0.05, "up", p);
    };
    tapAt(0.5, at("SettingsButton"));
    tapAt(1.0, at("SOUNDSwitch"));
    tapAt(1.5, at("VIBRATIONSwitch"));
    tapAt(2.0, at("CloseButton"));
    script += "3.0 key Escape\n3.5 key Escape\n4.5 key M\n";
    app::ParseResult parsed = app::parseInputScript(script, "taps.txt");
    ASSERT_EQ(parsed.error, "");
    app::InputPlayer player(parsed.events);

    struct Check {
        double at;
        const char* after;
        std::vector<std::string> screens;
        int soundStored; // -1: nothing stored yet
        int vibrationStored;
        double volume;
        bool vibrations;
    };
    const std::vector<Check> checks{
        {0.4, "nothing yet", {"game"}, -1, -1, 1, true},
        {0.7,
         "the gear: the screen opens, its switches show what is stored",
         {"game", "settings"},
         1,
         1,
         1,
         true},
        {1.2, "the sound switch", {"game", "settings"}, 0, 1, 0, true},
        {1.7, "the vibration switch", {"game", "settings"}, 0, 0, 0, false},
        {2.2, "CLOSE: the screen fades out for half a second", {"game", "settings"}, 0, 0, 0, false},
        {2.7, "CLOSE: and then it is gone", {"game"}, 0, 0, 0, false},
        {3.1, "Escape", {"game", "settings"}, 0, 0, 0, false},
        {3.6, "Escape again: the screen fades out", {"game", "settings"}, 0, 0, 0, false},
        {4.1, "Escape again: gone", {"game"}, 0, 0, 0, false},
        {4.6, "M", {"game"}, 1, 0, 1, false},
    };
    for (const Check& c : checks) {
        playUntil(player, c.at);
        SCOPED_TRACE(c.after);
        const Json s = state();
        EXPECT_EQ(s["screens"].get<std::vector<std::string>>(), c.screens);
        EXPECT_EQ(s["prefs"].value("SettingsSoundFx", -1), c.soundStored);
        EXPECT_EQ(s["prefs"].value("SettingsVibrations", -1), c.vibrationStored);
        EXPECT_EQ(s["audio"]["volume"].get<double>(), c.volume);
        EXPECT_EQ(s["vibrationsEnabled"].get<bool>(), c.vibrations);
    }
    EXPECT_EQ(sound(), 1.0f) << "the switch shows what M made of the sound";
    EXPECT_EQ(follower().currentDirection, D::Idle) << "taps on the interface steer nothing";
}

// The sound switch sits on a screen that may never have been opened: its slider then shows nothing
// of what is stored, and M turns over what the player has.
TEST_F(InterfaceSceneTest, MBeforeTheSettingsWereEverOpenedTurnsOverWhatIsStored) {
    struct Case {
        std::map<std::string, int32_t> prefs;
        int32_t after;
        const char* notice;
    };
    for (const Case& c : {Case{{}, 0, "SOUND OFF"}, Case{{{"SettingsSoundFx", 1}}, 0, "SOUND OFF"},
                          Case{{{"SettingsSoundFx", 0}}, 1, "SOUND ON"}}) {
        SCOPED_TRACE(c.notice);
        game.reset();
        start(c.prefs);
        game->key("M");
        EXPECT_EQ(stored(Plinthar::VQSettings::kSoundFxKey), c.after);
        EXPECT_EQ(game->engine().audioVolume(), static_cast<float>(c.after));
        EXPECT_EQ(hintLabel().text, c.notice);
        game->key("Escape");
        EXPECT_EQ(sound(), static_cast<float>(c.after)) << "the opened screen shows the new value";
        game->key("M"); // and back, now through the switch the player sees
        EXPECT_EQ(stored(Plinthar::VQSettings::kSoundFxKey), 1 - c.after);
        EXPECT_EQ(sound(), static_cast<float>(1 - c.after));
    }
}

// The button beside the gear opens the level path.
TEST_F(InterfaceSceneTest, OnlyAReleaseOnAButtonThatCanBeReachedClicksIt) {
    struct Case {
        const char* what;
        std::function<void()> before;
        bool slideOff;
        bool opens;
    };
    const std::vector<Case> cases{
        {"a tap", [] {}, false, true},
        {"behind the settings screen", [this] { game->key("Escape"); }, false, false},
        {"the settings screen closed again",
         [this] {
             game->key("Escape");
             game->key("Escape");
             game->runSeconds(0.6);
         },
         false, true},
        {"a press that slides off", [] {}, true, false},
        {"a button that cannot be used",
         [this] {
             findObject(game->engine(), "LevelsButton")->getComponent<eng::Button>()->interactable = false;
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.reset();
        startPlaying();
        c.before();
        const eng::Vec2 button = at("LevelsButton");
        game->press(button);
        if (c.slideOff) {
            game->drag(button + eng::Vec2{300, -300});
            game->release(button + eng::Vec2{300, -300});
        } else {
            game->release(button);
        }
        game->runFrames(2);
        EXPECT_EQ(findObject(game->engine(), "LevelSelectorCanvas")->activeSelf(), c.opens);
    }
}

// In this game a shift is never possible: the button is kept for the locomotive to answer, but not
// shown; R still asks, and the locomotive says it cannot.
// Escape closes the screen in front first: the rating prompt (here opened from the settings), the level
// path; and once the prompt went with its LATER button, Escape still closes the settings behind it.
TEST_F(InterfaceSceneTest, EscapeClosesTheScreenInFrontFirst) {
    struct Case {
        const char* what;
        std::vector<std::string> taps; // buttons, each tap followed by 0.6 s
        std::vector<std::vector<std::string>> afterEachEscape;
    };
    const std::vector<Case> cases{
        {"the prompt closed with LATER", {"RateUsButton", "LaterButton"}, {{"game"}}},
        {"the prompt in front", {"RateUsButton"}, {{"game", "settings"}, {"game"}}},
        {"the level path", {"LevelsButton"}, {{"game"}, {"game", "settings"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.reset();
        start({{"LEVEL", 3}, {"LEVELINDEX", 2}});
        game->runSeconds(5.1); // the prompt opens only after 5 s
        if (c.taps.front() != "LevelsButton") {
            game->key("Escape");
            game->runSeconds(0.6);
        }
        for (const std::string& b : c.taps) {
            tap(at(b));
            game->runSeconds(0.6);
        }
        for (const std::vector<std::string>& expected : c.afterEachEscape) {
            game->key("Escape");
            game->runSeconds(0.6);
            EXPECT_EQ(screens(), expected);
        }
    }
}

TEST_F(InterfaceSceneTest, TheShiftButtonIsNotShownAndRStillAsksForAShift) {
    startPlaying();
    EXPECT_FALSE(findObject(game->engine(), "ShiftButton")->activeSelf());
    game->key("R");
    EXPECT_EQ(logCount("ATTEMPTING TO SHIFT"), 1);
    EXPECT_EQ(logCount("NOT POSSIBLE TO SHIFT SNWNW!"), 1);
}

TEST_F(InterfaceSceneTest, ANewcomerIsToldHowToSteerUntilFiveTurnsAndANoticeWinsWhileItShows) {
    startPlaying();
    parkBlocksAway();
    const double loaded = game->seconds() - 2 * app::kFrameSeconds; // the scene loaded in the first frame
    auto runTo = [&](double sinceLoad) {
        game->runSeconds(loaded + sinceLoad - game->seconds());
    };
    auto alpha = [&] {
        return hintLabel().color.a;
    };

    runTo(1.45);
    EXPECT_FALSE(hintPanel().activeInHierarchy()) << "too early to tell anyone";
    runTo(1.65);
    ASSERT_TRUE(hintPanel().activeInHierarchy());
    EXPECT_EQ(hintLabel().text, "Drag to steer");
    EXPECT_NEAR(alpha(), 0.5f, 0.07f) << "half way through its fade";
    runTo(2.5);
    EXPECT_EQ(alpha(), 1.0f);
    EXPECT_NEAR(hintPanel().getComponent<eng::Image>()->color.a, 0.7f, 1e-6f);

    game->key("M");
    EXPECT_EQ(hintLabel().text, "SOUND OFF");
    EXPECT_EQ(alpha(), 1.0f);
    game->runSeconds(1.2);
    EXPECT_EQ(hintLabel().text, "SOUND OFF");
    EXPECT_NEAR(alpha(), 0.2f / 0.3f, 0.07f) << "fading over its last 0.3 s";
    game->runSeconds(0.25);
    EXPECT_EQ(hintLabel().text, "Drag to steer") << "the notice is over, the player still has not turned";

    // it stays below the board until the fifth turn
    for (D d : {D::Up, D::Right, D::Up, D::Left}) {
        steer(d);
        game->frame();
        EXPECT_EQ(hintLabel().text, "Drag to steer");
    }
    EXPECT_EQ(stored("SteerTurnsMade"), 4);
    steer(D::Up);
    game->frame();
    EXPECT_FALSE(hintPanel().activeInHierarchy()) << "gone with the fifth turn";
    EXPECT_EQ(stored("SteerTurnsMade"), 5);
    game->key("M");
    EXPECT_EQ(hintLabel().text, "SOUND ON");
    game->runSeconds(1.5);
    EXPECT_FALSE(hintPanel().activeInHierarchy());
}

TEST_F(InterfaceSceneTest, AfterACrashTheStateListsTheLoseScreenAlone) {
    startPlaying();
    parkBlocksAway();
    EXPECT_EQ(screens(), std::vector<std::string>{"game"}) << "the hint's canvas is no screen";
    swipe(0, 100);
    ASSERT_TRUE(game->runUntil([&] { return gm().matchEnded; }, 8)) << "the train never reached the edge";
    ASSERT_EQ(logCount("LOSE!"), 1);
    EXPECT_EQ(screens(), std::vector<std::string>{"lose"});
}

} // namespace
