// The player's language in the real scene: chosen in the settings, stored, and set for a run; what
// the player reads follows it while the trace, the log and the stored figures stay English and fixed;
// and every label the screens show is a message of the template.

#include <algorithm>
#include <cctype>
#include <fstream>

#include "app/headless/state.h"
#include "game/scene/game_scene.h"
#include "game/shell/PlayerOptions.h"
#include "platform/lang.h"
#include "platform/trace.h"
#include "scene_fixture.h"

namespace {

class LanguageSceneTest : public SceneTest {
protected:
    void TearDown() override {
        SceneTest::TearDown();
        (void)eng::useLanguage(eng::kEnglish);
    }
    eng::Text& text(const std::string& name) {
        return *findObject(game->engine(), name)->getComponent<eng::Text>();
    }
    eng::Text& caption(const std::string& button) {
        return *findObject(game->engine(), button)->transform().find("Caption")->getComponent<eng::Text>();
    }
    eng::Text& settingsTitle() {
        return *findObject(game->engine(), "SettingsCanvas")
                    ->transform()
                    .find("Panel/Title")
                    ->getComponent<eng::Text>();
    }
    void openSettings() {
        tap(at("SettingsButton"));
        game->runSeconds(0.6);
    }
};

TEST_F(LanguageSceneTest, TheLanguageRowMovesThroughTheLanguagesStoresTheChoiceAndTheScreenFollowsAtOnce) {
    startPlaying();
    openSettings();
    EXPECT_EQ(caption("LanguageButton").shown(), "From the system");
    EXPECT_EQ(text("LevelLabel").shown(), "LEVEL 3") << "headless, the system's language is English";

    tap(at("LanguageButton"));
    EXPECT_EQ(stored(Plinthar::PlayerOptions::kLanguageKey), 1);
    EXPECT_EQ(caption("LanguageButton").shown(), "English");
    tap(at("LanguageButton"));
    EXPECT_EQ(stored(Plinthar::PlayerOptions::kLanguageKey), 2);
    EXPECT_EQ(caption("LanguageButton").shown(), "Deutsch");
    EXPECT_EQ(settingsTitle().shown(), "EINSTELLUNGEN");
    EXPECT_EQ(text("LevelLabel").shown(), "STUFE 3");
    EXPECT_EQ(text("LevelLabel").text, "LEVEL 3") << "the label keeps its English";

    // every language the settings offer, then back to the system's; the pseudo-language is not offered
    std::vector<std::string> names;
    for (int i = 0; i < 20 && stored(Plinthar::PlayerOptions::kLanguageKey) != 0; ++i) {
        tap(at("LanguageButton"));
        names.push_back(caption("LanguageButton").shown());
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"Français", "Español", "Italiano", "Português (Brasil)", "Polski",
                                        "Русский", "Українська", "Türkçe", "From the system"}));
    tap(at("LanguageButton"));
    tap(at("LanguageButton"));
    tap(at("LanguageButton")); // French, kept for the next run
    ASSERT_EQ(stored(Plinthar::PlayerOptions::kLanguageKey), 3);

    game.reset();
    start({{"LEVEL", 3}, {"LEVELINDEX", 2}, {Plinthar::PlayerOptions::kLanguageKey, 3}});
    EXPECT_STREQ(eng::languageInForce().code, "fr");
    EXPECT_EQ(text("LevelLabel").shown(), "NIVEAU 3");
}

TEST_F(LanguageSceneTest, ALanguageForTheRunWinsOverTheStoredOneUntilThePlayerChoosesAnother) {
    app::GameConfig config;
    config.options.language = "uk";
    start({{"LEVEL", 3}, {"LEVELINDEX", 2}, {Plinthar::PlayerOptions::kLanguageKey, 2}}, config);
    EXPECT_STREQ(eng::languageInForce().code, "uk");
    EXPECT_EQ(text("TargetCaption").shown(), "МЕТА");
    openSettings();
    tap(at("LanguageButton")); // from the stored German on to French, stored and in force
    EXPECT_EQ(stored(Plinthar::PlayerOptions::kLanguageKey), 3);
    EXPECT_STREQ(eng::languageInForce().code, "fr");
    game->engine().LoadScene(scene::kGameScene);
    game->runFrames(3);
    EXPECT_STREQ(eng::languageInForce().code, "fr") << "the run's language gave way to the player's choice";
}

TEST_F(LanguageSceneTest, AnUnknownLanguageShowsEnglishWithOneWarningForTheWholeRun) {
    app::GameConfig config;
    config.options.language = "tlh";
    start({{"LEVEL", 3}, {"LEVELINDEX", 2}}, config);
    for (int reloads = 0; reloads < 2; ++reloads) {
        game->engine().LoadScene(scene::kGameScene);
        game->runFrames(3);
    }
    EXPECT_STREQ(eng::languageInForce().code, "en");
    EXPECT_EQ(text("LevelLabel").shown(), "LEVEL 3");
    EXPECT_EQ(logCount("The game has no language \"tlh\"; it shows English"), 1);
}

// The same game in English and in Russian: the same trace, line for line, and the same stored figures;
// only what the player reads differs, the coin figure grouped the Russian way and the level not at all.
TEST_F(LanguageSceneTest, WhatThePlayerReadsFollowsTheLanguageWhileTheTraceAndTheStoreStayTheSame) {
    struct Run {
        std::vector<std::string> trace;
        std::string reasonId, reason, coins, level, prefs;
    };
    auto play = [&](const char* language) {
        app::GameConfig config;
        config.options.language = language;
        game.reset();
        std::filesystem::remove_all(dir_ / "prefs.json");
        start({{"LEVEL", 1234}, {"LEVELINDEX", 2}, {"COINS", 1234567}, {"COINSTOTAL", 1234567}}, config);
        parkBlocksAway();
        swipe(0, 100);
        EXPECT_TRUE(game->runUntil([&] { return gm().matchEnded; }, 8)) << "the train never reached the edge";
        game->runSeconds(0.5);
        Run r;
        for (const eng::TraceEvent& e : game->trace().events()) {
            r.trace.push_back(eng::Trace::toJsonLine(e));
        }
        r.reasonId = text("Reason").text;
        r.reason = text("Reason").shown();
        r.coins = text("CoinAmount").shown();
        r.level = text("LevelLabel").shown();
        r.prefs = eng::Prefs::toJson(game->engine().prefs().all());
        EXPECT_EQ(text("CoinAmount").text, "1,234,567");
        return r;
    };
    const Run english = play("en");
    const Run russian = play("ru");
    EXPECT_EQ(english.trace, russian.trace);
    EXPECT_EQ(english.prefs, russian.prefs);
    const std::map<std::string, std::string> reasons{{"Off the board", "Съезд с поля"},
                                                     {"Hit an obstacle", "Врезались в препятствие"},
                                                     {"Ran into your train", "Врезались в свой поезд"}};
    ASSERT_TRUE(reasons.count(english.reasonId)) << english.reasonId;
    EXPECT_EQ(russian.reasonId, english.reasonId);
    EXPECT_EQ(english.reason, english.reasonId);
    EXPECT_EQ(russian.reason, reasons.at(english.reasonId));
    EXPECT_EQ(english.coins, "1,234,567");
    EXPECT_EQ(russian.coins, "1\u00A0234\u00A0567");
    EXPECT_EQ(russian.level, "УРОВЕНЬ 1234");

    // the state keeps its keys and figures, and lists the language and what each label shows
    const std::string state = app::stateJson(game->engine());
    EXPECT_NE(state.find(R"("language":"ru")"), std::string::npos);
    EXPECT_NE(state.find(R"("coins":{"value":1234567)"), std::string::npos) << state;
    EXPECT_NE(state.find(R"({"name":"Title","id":"CRASHED!","text":"АВАРИЯ!"})"), std::string::npos) << state;
    EXPECT_NE(state.find(R"({"name":"Reason","id":")" + russian.reasonId + R"(","text":")" + russian.reason +
                         "\"}"),
              std::string::npos);
}

// The template's message ids (one line each, as xgettext writes short ones, or continued).
std::set<std::string> templateIds() {
    std::ifstream in(PLINTHAR_PO_DIR "/plinthar-rails.pot");
    std::set<std::string> ids;
    std::string line, id;
    bool inId = false;
    auto unquote = [](const std::string& l) {
        std::string s;
        for (size_t i = l.find('"') + 1; i + 1 < l.size(); ++i) {
            if (l[i] == '\\') {
                ++i; // the template's escapes are \" and \\ only
            }
            s += l[i];
        }
        return s;
    };
    while (std::getline(in, line)) {
        if (line.starts_with("msgid ")) {
            id = unquote(line);
            inId = true;
        } else if (line.starts_with("\"") && inId) {
            id += unquote(line);
        } else {
            if (inId) {
                ids.insert(id);
            }
            inId = false;
        }
    }
    return ids;
}

// Every screen walked by a player, and every label of the scene seen in each frame: what a label holds
// is a message of the template, so a label that came without its mark is caught here.
TEST_F(LanguageSceneTest, EveryLabelTheScreensShowIsAMessageOfTheTemplate) {
    const std::set<std::string> ids = templateIds();
    ASSERT_TRUE(ids.count("LEVEL {0}"));
    std::map<std::string, std::string> missing; // id -> the object that holds it
    std::set<std::string> shown;
    int seen = 0;
    auto collect = [&] {
        game->engine().forEachObject([&](eng::GameObject& o) {
            const auto* t = o.isTemplate() ? nullptr : o.getComponent<eng::Text>();
            if (t == nullptr) {
                return;
            }
            const std::string id(t->messageId());
            // numbers, symbols and texts shown as they are have no letter to translate
            if (std::none_of(id.begin(), id.end(),
                             [](char c) { return std::isalpha(static_cast<unsigned char>(c)); })) {
                return;
            }
            ++seen;
            shown.insert(id);
            if (!ids.count(id)) {
                missing.emplace(id, o.name());
            }
        });
    };
    auto run = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            game->frame();
            collect();
        }
    };
    auto press = [&](const std::string& element) {
        tap(at(element));
        run(0.7);
    };

    start(); // the first run: the tutorial's hints
    run(3);
    steer(D::Up);
    run(2);

    startPlaying(); // a level: the steering hint, a notice, every screen, a crash
    run(2);
    game->key("M");
    run(0.5);
    game->key("M");
    run(0.5);
    press("SettingsButton");
    press("LanguageButton");
    press("AccessibilityButton"); // its options, then back to the settings
    game->key("Escape");
    run(0.7);
    press("ControlsButton"); // a key chosen, one refused, one the window keeps, the keys reset
    press("SteerUpRow");
    for (const char* key : {"Up", "F11", "PadA", "Right Ctrl"}) {
        game->key(key);
        run(0.2);
    }
    press("ResetButton");
    game->key("Escape");
    run(0.7);
    press("RateUsButton");
    press("RateButton"); // the thanks
    game->key("Escape");
    run(0.7);
    press("LevelsButton");
    game->key("Escape");
    run(0.7);
    game->key("P");
    run(0.7);
    game->key("P");
    run(0.7);
    steer(D::Left);
    run(4);
    EXPECT_GT(seen, 1000);
    for (const char* id : {"New key for {0}? {1} keeps it", "{0} stays with {1}; try another",
                           "{0} stays with the window; try another", "Controller buttons stay as they are",
                           "Every action has its first keys again"}) {
        EXPECT_TRUE(shown.count(id)) << "the walk never showed \"" << id << "\"";
    }
    for (const auto& [id, holder] : missing) {
        ADD_FAILURE() << holder << " shows \"" << id << "\", which is no message of po/plinthar-rails.pot";
    }
}

} // namespace
