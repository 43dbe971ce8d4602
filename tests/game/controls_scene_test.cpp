// Steering and the other actions by keys and controller buttons, played headless in the real scene:
// the keys in force by default and as the player bound them on the Controls screen, what that
// screen does with a key it is given, and the swipe distance the player chose.

#include <nlohmann/json.hpp>

#include "app/headless/state.h"
#include "game/shell/ControlsScreen.h"
#include "game/shell/KeyBindings.h"
#include "game/shell/OnboardingManager.h"
#include "game/shell/PlayerOptions.h"
#include "game/shell/VQSettings.h"
#include "platform/keys.h"
#include "scene_fixture.h"

namespace {

using Plinthar::KeyBindings;

int32_t code(const char* key) {
    return eng::keys::codeOf(key);
}

class ControlsSceneTest : public SceneTest {
protected:
    nlohmann::json state() { return nlohmann::json::parse(app::stateJson(game->engine())); }
    nlohmann::json front() { return state()["frontScreen"]; }
    ControlsScreen& controls() { return *game->engine().FindObjectOfType<ControlsScreen>(); }
    std::string status() { return label(controls().status); }

    // Plays an input script from the frame after the level started, for `frames` frames.
    void play(const std::string& script, int frames) {
        const app::ParseResult r = app::parseInputScript(script, "steer.txt");
        ASSERT_TRUE(r.error.empty()) << r.error;
        app::InputPlayer player(r.events);
        for (int i = 1; i <= frames; ++i) {
            game->frame(player.next(i * app::kFrameSeconds));
        }
    }
    // Escape opens the settings, a tap on CONTROLS the Controls screen over them.
    void openControls() {
        game->key("Escape");
        tap(at("ControlsButton"));
        ASSERT_EQ(front(), "controls");
    }
    void choose(KeyBindings::Action a) { tap(at(std::string(KeyBindings::Info(a).name) + "Row")); }
};

// A steering key turns the train in the frame it is pressed, headless as in the window: the fixed
// arrows, the player's keys (W A S D until they are changed), the controller's D-pad. A key the
// player moved to another action steers no more.
TEST_F(ControlsSceneTest, KeysOfAnInputScriptSteerByTheirBindings) {
    struct Case {
        const char* name;
        std::map<std::string, int32_t> bindings;
        const char* script;
        D want;
    };
    const Case cases[] = {
        {"an arrow", {}, "0.1 key Up\n0.6 key Left\n", D::Left},
        {"another arrow", {}, "0.1 key Down\n0.6 key Right\n", D::Right},
        {"the player's default keys", {}, "0.1 key W\n0.6 key D\n", D::Right},
        {"the D-pad", {}, "0.1 key PadUp\n0.6 key PadLeft\n0.9 key PadDown\n", D::Down},
        {"a key bound by the player", {{"BindSteerUp", code("K")}}, "0.1 key K\n", D::Up},
        {"the default a bound key replaced", {{"BindSteerUp", code("K")}}, "0.1 key W\n", D::Idle},
        {"the bound key", {{"BindSteerRight", code("L")}}, "0.1 key Up\n0.5 key L\n", D::Right},
        {"the arrow beside it", {{"BindSteerRight", code("L")}}, "0.1 key Up\n0.5 key Right\n", D::Right},
        {"a key of no action", {}, "0.1 key Q\n0.5 key PadA\n", D::Idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, int32_t> prefs{{"LEVEL", 3}, {"LEVELINDEX", 2}};
        prefs.insert(c.bindings.begin(), c.bindings.end());
        start(prefs);
        parkBlocks();
        play(c.script, 70);
        EXPECT_EQ(follower().currentDirection, c.want);
    }
}

// The guided first level takes a steering key as it takes a swipe that way: only up steers while its
// first hint shows, and on row five, where the train waits for a tap, any steering key turns it right.
TEST_F(ControlsSceneTest, TheGuidedFirstLevelTakesKeysAsItTakesSwipes) {
    start();
    const OnboardingManager& tutorial = *OnboardingManager::_instance.get();
    ASSERT_TRUE(tutorial.isOnboardingActive);
    game->runSeconds(1); // its first hint shows
    for (const char* key : {"Left", "D", "PadDown"}) {
        game->key(key);
        EXPECT_EQ(follower().currentDirection, D::Idle) << key << " is ignored";
    }
    game->key("W");
    EXPECT_EQ(follower().currentDirection, D::Up);
    ASSERT_TRUE(game->runUntil([&] { return tutorial.currentPart == 2; }, 5));
    game->runSeconds(1);
    EXPECT_EQ(tutorial.currentPart, 2) << "it waits";
    game->key("PadLeft");
    EXPECT_EQ(follower().currentDirection, D::Right);
    EXPECT_NE(tutorial.currentPart, 2);
}

// The arrows move the focus of an open screen; they, and every steering key, steer nothing then.
TEST_F(ControlsSceneTest, NoKeySteersWhileAScreenIsOpenAndTheArrowsSteerAgainOnceItCloses) {
    startPlaying();
    parkBlocks();
    steer(D::Up);
    game->key("Escape");
    ASSERT_EQ(front(), "settings");
    for (const char* key : {"Left", "A", "PadLeft", "Right"}) {
        game->key(key);
    }
    tap(at("ControlsButton"));
    ASSERT_EQ(front(), "controls");
    game->key("Left");
    EXPECT_EQ(follower().currentDirection, D::Up);
    EXPECT_EQ(follower().rotateTarget, 90);
    game->key("Escape"); // the Controls screen closes
    game->runSeconds(0.6);
    game->key("Escape"); // and the settings
    game->runSeconds(0.6);
    ASSERT_TRUE(front().is_null());
    game->key("Left");
    EXPECT_EQ(follower().currentDirection, D::Left);
}

// The controller's Start pauses as P does, its Back opens the settings as Escape does.
TEST_F(ControlsSceneTest, StartPausesAndBackOpensTheSettings) {
    const std::pair<const char*, const char*> cases[] = {{"PadStart", "paused"}, {"PadBack", "settings"}};
    for (const auto& [button, screen] : cases) {
        SCOPED_TRACE(button);
        startPlaying();
        game->key(button);
        EXPECT_EQ(front(), screen);
        game->key(button);
        game->runSeconds(0.6);
        EXPECT_TRUE(front().is_null()) << "a second press closes it again";
    }
}

// The Controls screen lists every action with the keys and the button that do it.
TEST_F(ControlsSceneTest, TheControlsScreenListsEveryActionsKeysAndButton) {
    start({{"BindSound", code("N")}});
    openControls();
    const std::vector<std::tuple<std::string, std::string, std::string>> want{
        {"STEER UP", "Up / W", "D-pad up"},
        {"STEER DOWN", "Down / S", "D-pad down"},
        {"STEER LEFT", "Left / A", "D-pad left"},
        {"STEER RIGHT", "Right / D", "D-pad right"},
        {"PAUSE", "P", "Start"},
        {"SETTINGS", "Escape", "Back"},
        {"SOUND", "M / N", "-"},
    };
    std::vector<std::tuple<std::string, std::string, std::string>> shown;
    for (size_t i = 0; i < controls().rows.size(); ++i) {
        const eng::GameObject* row = controls().rows[i].keys->gameObject().transform().parent();
        shown.emplace_back(row->getComponentInChildren<eng::Text>()->text, label(controls().rows[i].keys),
                           label(controls().rows[i].pad));
    }
    EXPECT_EQ(shown, want);
    EXPECT_EQ(state()["settings"]["bindings"]["Sound"], nlohmann::json({"M", "N"}));
    EXPECT_EQ(state()["settings"]["bindings"]["SteerUp"], nlohmann::json({"Up", "W", "PadUp"}));
}

// Choosing a key: it is stored and steers at once; a key another action had is swapped with this
// action's old one; Escape keeps the keys as they were and the screen open.
TEST_F(ControlsSceneTest, AChosenKeyIsBoundBesideTheFixedOneATakenKeyIsSwappedAndEscapeCancels) {
    startPlaying();
    parkBlocks();
    openControls();
    choose(KeyBindings::Action::SteerUp);
    EXPECT_TRUE(controls().Choosing());
    game->key("K");
    EXPECT_FALSE(controls().Choosing());
    EXPECT_EQ(stored("BindSteerUp"), code("K"));
    EXPECT_EQ(label(controls().rows[0].keys), "Up / K");

    choose(KeyBindings::Action::SteerDown);
    game->key("K"); // STEER UP's: it goes to STEER DOWN, and STEER UP takes S
    EXPECT_EQ(stored("BindSteerDown"), code("K"));
    EXPECT_EQ(stored("BindSteerUp"), code("S"));
    EXPECT_EQ(status(), "STEER UP now has Up / S");

    choose(KeyBindings::Action::SteerDown);
    game->key("Escape");
    EXPECT_FALSE(controls().Choosing());
    EXPECT_EQ(front(), "controls") << "Escape ended the choice, not the screen";
    EXPECT_EQ(stored("BindSteerDown"), code("K"));
    EXPECT_EQ(status(), "The keys stay as they were");

    game->key("Escape");
    game->runSeconds(0.6);
    EXPECT_EQ(front(), "settings");
    game->key("Escape");
    game->runSeconds(0.6);
    game->key("S");
    EXPECT_EQ(follower().currentDirection, D::Up);
    game->runSeconds(0.3);
    game->key("K"); // down is the opposite of up: no turn
    EXPECT_EQ(follower().currentDirection, D::Up);
    game->key("A");
    game->key("K");
    EXPECT_EQ(follower().currentDirection, D::Down);
}

// The fixed keys stay where they are: choosing one is refused, the screen waits on for another key,
// and the refused key does nothing else meanwhile (M flips no sound, P opens no pause).
TEST_F(ControlsSceneTest, FixedKeysAndControllerButtonsAreRefusedAndDoNothingWhileAKeyIsAwaited) {
    start();
    openControls();
    const std::pair<const char*, const char*> cases[] = {
        {"M", "M stays with SOUND; try another"},
        {"P", "P stays with PAUSE; try another"},
        {"Up", "Up stays with STEER UP; try another"},
        {"F11", "F11 stays with the window; try another"},
        {"Pause", "Pause stays with the window; try another"},
        {"PadA", "Controller buttons stay as they are"},
        {"NoSuchKey", "That key cannot be chosen"},
    };
    const int32_t sound = stored(Plinthar::VQSettings::kSoundFxKey);
    choose(KeyBindings::Action::SteerLeft);
    for (const auto& [key, message] : cases) {
        SCOPED_TRACE(key);
        game->key(key);
        EXPECT_TRUE(controls().Choosing());
        EXPECT_EQ(status(), message);
        EXPECT_EQ(stored("BindSteerLeft"), -999) << "nothing was stored";
    }
    EXPECT_EQ(stored(Plinthar::VQSettings::kSoundFxKey), sound) << "M flipped the sound";
    EXPECT_EQ(front(), "controls");
    game->key("J");
    EXPECT_EQ(stored("BindSteerLeft"), code("J"));
    game->key("M"); // the choice is over: M is the sound key again
    EXPECT_EQ(stored(Plinthar::VQSettings::kSoundFxKey), 1 - sound);

    // Enter is a key like any other while one is awaited: it is bound, and it does not also use the
    // focused row (which would start the choice again)
    choose(KeyBindings::Action::SteerRight);
    game->key("Return");
    EXPECT_EQ(stored("BindSteerRight"), code("Return"));
    EXPECT_FALSE(controls().Choosing());
}

// Reset to defaults gives every action its first key again, and the keys a player bound hold in the
// next run of the game.
TEST_F(ControlsSceneTest, BoundKeysHoldInTheNextRunAndResetToDefaultsBringsTheFirstKeysBack) {
    startPlaying();
    openControls();
    choose(KeyBindings::Action::SteerRight);
    game->key("L");
    choose(KeyBindings::Action::Sound);
    game->key("D"); // STEER RIGHT's default, now its L: it stays L, SOUND gets D
    EXPECT_EQ(stored("BindSound"), code("D"));

    game.reset();
    start();
    parkBlocks();
    EXPECT_EQ(state()["settings"]["bindings"]["SteerRight"], nlohmann::json({"Right", "L", "PadRight"}));
    EXPECT_EQ(state()["settings"]["bindings"]["Sound"], nlohmann::json({"M", "D"}));
    game->key("W");
    game->key("L");
    EXPECT_EQ(follower().currentDirection, D::Right);

    openControls();
    tap(at("ResetButton"));
    const std::pair<const char*, int32_t> defaults[] = {
        {"BindSteerUp", code("W")},
        {"BindSteerDown", code("S")},
        {"BindSteerLeft", code("A")},
        {"BindSteerRight", code("D")},
        {"BindPause", 0},
        {"BindSettings", 0},
        {"BindSound", 0},
    };
    for (const auto& [key, value] : defaults) {
        EXPECT_EQ(stored(key), value) << key;
    }
    EXPECT_EQ(label(controls().rows[3].keys), "Right / D");
    EXPECT_EQ(state()["settings"]["bindings"]["Sound"], nlohmann::json({"M"}));
}

// The swipe distance the player chose, in the game's screen pixels: a swipe turns only past it.
TEST_F(ControlsSceneTest, ASwipeTurnsOnlyPastThePlayersSwipeDistance) {
    struct Case {
        int32_t distance; // 0: none stored, the default
        float pixels;
        bool turns;
    };
    const Case cases[] = {
        {40, 50, true}, {0, 50, false}, {0, 66, true}, {65, 65, false}, {100, 90, false}, {100, 101, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.distance << " px, a swipe of " << c.pixels);
        std::map<std::string, int32_t> prefs{{"LEVEL", 3}, {"LEVELINDEX", 2}};
        if (c.distance != 0) {
            prefs[Plinthar::PlayerOptions::kSwipeDistanceKey] = c.distance;
        }
        start(prefs);
        swipe(0, c.pixels);
        EXPECT_EQ(follower().currentDirection, c.turns ? D::Up : D::Idle);
    }
}

// Stored codes a player or an old file may hold: what is no key of the table, a fixed key, or a key an
// earlier action holds reads as the action's default; 0 is no key of the player's.
TEST(KeyBindings, StoredCodesThatCannotBeBindingsReadAsTheDefaults) {
    struct Case {
        const char* name;
        std::map<std::string, int32_t> stored;
        std::array<const char*, KeyBindings::kActions> want; // up, down, left, right, pause, settings, sound
    };
    const Case cases[] = {
        {"nothing stored", {}, {"W", "S", "A", "D", "", "", ""}},
        {"no key", {{"BindSteerUp", 0}}, {"", "S", "A", "D", "", "", ""}},
        {"a code of no key", {{"BindSteerUp", 12345}}, {"W", "S", "A", "D", "", "", ""}},
        {"a fixed key",
         {{"BindPause", code("P")}, {"BindSteerDown", code("Escape")}},
         {"W", "S", "A", "D", "", "", ""}},
        {"a key taken twice", {{"BindSound", code("W")}}, {"W", "S", "A", "D", "", "", ""}},
        {"a swap",
         {{"BindSteerUp", code("S")}, {"BindSteerDown", code("W")}},
         {"S", "W", "A", "D", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Prefs prefs;
        for (const auto& [k, v] : c.stored) {
            prefs.SetInt(k, v);
        }
        const KeyBindings b = KeyBindings::Read(prefs);
        for (size_t i = 0; i < KeyBindings::kActions; ++i) {
            EXPECT_EQ(b.PlayerKey(KeyBindings::Actions()[i].action), c.want[i])
                << KeyBindings::Actions()[i].name;
        }
    }
}

} // namespace
