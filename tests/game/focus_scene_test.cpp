// Every screen worked by keys and a controller alone, played headless in the real scene: Escape
// opens the settings, Tab and the arrows go through their controls, Space flips a switch, Enter
// opens the rating prompt and closes it again; in play Tab reaches the settings and level path
// buttons; the pause resumes with Enter. The state names the focused control at each step, a press
// of the pointer moves the focus, and a controller's D-pad, A and B do what the arrows, Enter and
// Escape do.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/headless/state.h"
#include "scene_fixture.h"

namespace {

using Json = nlohmann::json;

class FocusSceneTest : public SceneTest {
protected:
    Json state() { return Json::parse(app::stateJson(game->engine())); }
    // The focused control's name as the state has it, "" for none.
    std::string focus() {
        const Json f = state()["focus"];
        return f.is_null() ? "" : f.get<std::string>();
    }
    std::string front() {
        const Json f = state()["frontScreen"];
        return f.is_null() ? "" : f.get<std::string>();
    }
    float value(const char* name) {
        return findObject(game->engine(), name)->getComponent<eng::Slider>()->value();
    }
    bool ringShown() { return game->engine().ui().focusRing(game->engine()).has_value(); }

    struct Step {
        const char* key;
        const char* front; // the front screen after it, "" for none
        const char* focus; // the focused control after it, "" for none
    };
    // Presses each key in a frame of its own and checks where the focus is after it.
    void walk(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            game->key(s.key);
            EXPECT_EQ(front(), s.front) << "after " << s.key << " (then " << s.focus << ")";
            EXPECT_EQ(focus(), s.focus) << "after " << s.key << " on " << s.front;
            EXPECT_TRUE(std::string(s.focus).empty() || ringShown()) << "no ring after " << s.key;
        }
    }
};

TEST_F(FocusSceneTest, EveryScreenIsWorkedByKeysAlone) {
    startPlaying();
    EXPECT_EQ(focus(), "") << "in play nothing has the focus until Tab";
    game->key("Escape");
    ASSERT_EQ(front(), "settings");
    game->runSeconds(5); // the rating prompt opens only once the game has run 5 s
    const float sound = value("SOUNDSwitch");
    walk({
        {"Left", "settings", "SOUNDSwitch"}, // nothing beside the first switch
        {"Tab", "settings", "EFFECTS VOLUMESlider"},
        {"Tab", "settings", "VIBRATIONSwitch"},
        {"Tab", "settings", "LanguageButton"},
        {"Tab", "settings", "AccessibilityButton"},
        {"Tab", "settings", "ControlsButton"},
        {"Tab", "settings", "RateUsButton"},
        {"Tab", "settings", "CloseButton"},
        {"Tab", "settings", "SOUNDSwitch"}, // round again
        {"Shift+Tab", "settings", "CloseButton"},
        {"Up", "settings", "RateUsButton"},
        {"Up", "settings", "ControlsButton"},
        {"Up", "settings", "AccessibilityButton"},
        // the accessibility options open over the settings and are walked the same way
        {"Return", "accessibility", "GAME SPEEDChooser"},
        {"Tab", "accessibility", "REDUCED MOTIONSwitch"},
        {"Tab", "accessibility", "TEXT SIZEChooser"},
        {"Tab", "accessibility", "SWIPE DISTANCEChooser"},
        {"Tab", "accessibility", "CloseButton"},
        {"Tab", "accessibility", "GAME SPEEDChooser"}, // round again
        {"Shift+Tab", "accessibility", "CloseButton"},
        {"Up", "accessibility", "SWIPE DISTANCEChooser"},
        {"Shift+Tab", "accessibility", "TEXT SIZEChooser"},
        {"Up", "accessibility", "REDUCED MOTIONSwitch"},
        {"Up", "accessibility", "GAME SPEEDChooser"},
        {"Escape", "settings", "AccessibilityButton"}, // back where the focus was
        {"Up", "settings", "LanguageButton"},
        {"Up", "settings", "VIBRATIONSwitch"},
        {"Up", "settings", "EFFECTS VOLUMESlider"},
        {"Up", "settings", "SOUNDSwitch"},
        {"Space", "settings", "SOUNDSwitch"},
    });
    EXPECT_EQ(value("SOUNDSwitch"), 1 - sound) << "Space flips the focused switch";
    EXPECT_EQ(stored("SettingsSoundFx"), static_cast<int32_t>(1 - sound)) << "and stores it as a tap would";
    walk({
        {"Shift+Tab", "settings", "CloseButton"},
        {"Up", "settings", "RateUsButton"},
        {"Return", "rating", "RateButton"}, // the prompt opens over the settings
        {"Right", "rating", "LaterButton"},
        {"Return", "settings", "RateUsButton"}, // LATER closes it: back where the focus was
        {"Escape", "", ""},                     // the settings close; in play nothing had the focus
        {"Tab", "", "SettingsButton"},
        {"Down", "", "SettingsButton"}, // in play the arrows steer, they leave the focus be
        {"Tab", "", "LevelsButton"},
        {"Keypad Enter", "levelSelector", "CloseButton"}, // its one button
        {"Tab", "levelSelector", "CloseButton"},
        {"Return", "", "LevelsButton"},
        {"P", "paused", "ResumeButton"},
        {"Space", "", "LevelsButton"},
    });
    EXPECT_EQ(stored("RateLater", 0), 1) << "LATER was pressed";
    game->runSeconds(0.6); // the screens' closing
    EXPECT_EQ(state()["screens"], Json::array({"game"})) << "every screen closed again";
}

TEST_F(FocusSceneTest, APressOfThePointerMovesTheFocusAndHidesTheRing) {
    startPlaying();
    game->key("Escape");
    ASSERT_EQ(focus(), "SOUNDSwitch");
    ASSERT_TRUE(ringShown());
    const float vibration = value("VIBRATIONSwitch");
    tap(at("VIBRATIONSwitch"));
    EXPECT_EQ(focus(), "VIBRATIONSwitch");
    EXPECT_EQ(value("VIBRATIONSwitch"), 1 - vibration) << "the tap flipped it as always";
    EXPECT_FALSE(ringShown()) << "the ring waits for a key";
    tap({540, 200}); // the shade below the panel: no control, the focus stays
    EXPECT_EQ(focus(), "VIBRATIONSwitch");
    game->key("Tab");
    EXPECT_EQ(focus(), "LanguageButton");
    EXPECT_TRUE(ringShown());
    tap(at("CloseButton"));
    game->runSeconds(0.6); // the settings' closing
    EXPECT_EQ(front(), "");
    EXPECT_EQ(focus(), "") << "the press on the gear gave the game's canvas no focus";
    tap(at("SettingsButton"));
    EXPECT_EQ(front(), "settings");
    EXPECT_EQ(focus(), "SOUNDSwitch") << "a screen opens on its first control, whoever opened it";
    EXPECT_FALSE(ringShown());
}

TEST_F(FocusSceneTest, AControllersDpadAAndBWorkTheScreensAsTheArrowsEnterAndEscapeDo) {
    struct Keys {
        const char* what;
        const char* back;
        const char* down;
        const char* use;
    };
    for (const Keys& k : {Keys{"the keyboard", "Escape", "Down", "Return"},
                          Keys{"a controller", "PadB", "PadDown", "PadA"}}) {
        SCOPED_TRACE(k.what);
        startPlaying();
        game->key(k.back);
        EXPECT_EQ(front(), "settings") << "back opens the settings from play";
        const float vibration = value("VIBRATIONSwitch");
        game->key(k.down);
        game->key(k.down);
        EXPECT_EQ(focus(), "VIBRATIONSwitch");
        game->key(k.use);
        EXPECT_EQ(value("VIBRATIONSwitch"), 1 - vibration);
        for (int i = 0; i < 8; ++i) {
            game->key(k.down);
        }
        EXPECT_EQ(focus(), "CloseButton");
        game->key(k.back);
        EXPECT_EQ(front(), "") << "back closes the screen in front";
        game->key("P");
        game->key(k.use);
        EXPECT_EQ(front(), "") << "using the pause's one control resumes";
        EXPECT_EQ(state()["controller"]["gameState"], "Started");
        game.reset();
    }
}

} // namespace
