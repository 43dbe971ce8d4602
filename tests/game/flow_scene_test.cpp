// The game flow played headless: first run, stored progress, the catalogue's wrap and faults,
// next level, restart and skip, and the settings applied at wake.

#include "scene_fixture.h"

#include <clocale>
#include <locale>

#include "game/shell/VQSettings.h"
#include "platform/files.h"

using Plinthar::GameManager;

namespace {

void writeCatalogue(const std::filesystem::path& resources, const std::string& text) {
    std::filesystem::create_directories(resources / "LevelsData");
    std::ofstream(resources / "LevelsData" / "LevelsData.json") << text;
}

std::string record(const std::string& target, const std::string& spawn = "0,-5",
                   const std::string& extra = "", const std::string& start = "2") {
    return R"({"LevelIndex":"0","TrainSpawnLocationXY":")" + spawn + R"(","TrainInitValue":")" + start +
           R"(","LevelTarget":")" + target + R"(","PickUpDistance":"0.7","RotateSpeed":"20")" + extra + "}";
}

} // namespace

TEST_F(SceneTest, FirstRunShowsLevelOneStoresProgressAndSendsTheStartEvent) {
    start();
    EXPECT_EQ(label(gm().levelText), "LEVEL 1");
    EXPECT_EQ(stored("LEVEL"), 1);
    EXPECT_EQ(stored("LEVELINDEX"), 0);
    EXPECT_EQ(gm().gameState, GameManager::GameState::Started);
    EXPECT_EQ(gm().levelTarget, 4); // the tutorial level
    EXPECT_EQ(label(gm().levelTargetText), "4");
    EXPECT_EQ(game->trace().count("analytics", "status", "Start"), 1);
    EXPECT_EQ(frameOf("analytics", "name", "1"), frameOf("analytics", "status", "Start"));
    // the whole catalogue is logged once at the load
    int catalogueLines = 0;
    for (const auto& l : logs()) {
        catalogueLines += l.find("\"levelsData\"") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(catalogueLines, 1);
    // the locomotive stays where the body follower created it and shows the starting value
    EXPECT_FLOAT_EQ(locoPosition().x, 0);
    EXPECT_FLOAT_EQ(locoPosition().y, -3);
    EXPECT_EQ(locomotive().getComponent<Plinthar::VQTrain>()->textNum->text, "2");
}

TEST_F(SceneTest, TheLevelStartsOnlyOnceTheControllerIsBoundToTheLiveLocomotive) {
    start();
    ASSERT_TRUE(gm().train);
    EXPECT_EQ(&gm().train->gameObject(), &locomotive());
    EXPECT_TRUE(gm().enabled());
    // the start's events in order: progression start, then the spawn cue and its pulse
    std::vector<std::string> kinds;
    for (const auto& e : game->trace().events()) {
        if (e.kind == "analytics" && e.field("type") == "progression") {
            kinds.push_back("start:" + e.field("name"));
        } else if (e.kind == "sound" || e.kind == "haptic") {
            kinds.push_back(e.kind + ":" + e.field(e.kind == "sound" ? "clip" : "type"));
        }
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"start:1", "sound:spawn", "haptic:SoftImpact"}));
}

TEST_F(SceneTest, AStoredIndexPastTheEndWrapsToOneWhileTheLevelKeepsCounting) {
    start({{"LEVEL", 33}, {"LEVELINDEX", 32}}); // the catalogue holds 32 records
    EXPECT_EQ(gm().levelIndex, 1);
    EXPECT_EQ(stored("LEVELINDEX"), 1);
    EXPECT_EQ(stored("LEVEL"), 33);
    EXPECT_EQ(label(gm().levelText), "LEVEL 33");
    EXPECT_EQ(gm().levelTarget, 8);
}

TEST_F(SceneTest, NextLevelRestartAndSkipReloadInTheNextFrame) {
    start({{"LEVEL", 5}, {"LEVELINDEX", 4}});
    struct Case {
        const char* operation;
        std::vector<std::string> lines;
        int32_t level, index;
    };
    for (const Case& c : {Case{"RestartLevel", {"RESTART!"}, 5, 4}, Case{"Skip", {"SKIP!", "RESTART!"}, 5, 4},
                          Case{"NextLevel", {}, 5, 4}}) { // a win stores the next level, not NextLevel
        SCOPED_TRACE(c.operation);
        size_t before = game->trace().events().size();
        int loadsBefore = game->trace().count("scene", "name", "Game");
        std::string op = c.operation;
        if (op == "RestartLevel") {
            gm().RestartLevel();
        } else if (op == "Skip") {
            gm().Skip();
        } else {
            gm().NextLevel();
        }
        std::vector<std::string> lines;
        for (size_t i = before; i < game->trace().events().size(); ++i) {
            if (game->trace().events()[i].kind == "log") {
                lines.push_back(game->trace().events()[i].field("text"));
            }
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(game->trace().count("scene", "name", "Game"), loadsBefore); // not yet
        EXPECT_EQ(stored("LEVEL"), c.level);
        EXPECT_EQ(stored("LEVELINDEX"), c.index);
        game->frame();
        EXPECT_EQ(game->trace().count("scene", "name", "Game"), loadsBefore + 1);
        game->runFrames(3);
        EXPECT_EQ(label(gm().levelText), "LEVEL " + std::to_string(c.level));
    }
    // skipping sends no analytics event of its own: only the start events of the three loads and the first
    EXPECT_EQ(game->trace().count("analytics", "status", "Start"), 4);
    // the whole catalogue went to the log once in those four loads, and does again in a new game
    auto catalogueLines = [&] {
        const std::vector<std::string> lines = logs();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("\"levelsData\"") != std::string::npos;
        });
    };
    EXPECT_EQ(catalogueLines(), 1);
    game.reset();
    start({{"LEVEL", 5}, {"LEVELINDEX", 4}});
    EXPECT_EQ(catalogueLines(), 1);
}

TEST_F(SceneTest, StoredLevelTwoHandsTheFixedSpawnPointButLeavesTheLocomotiveWhereItIs) {
    start({{"LEVEL", 2}, {"LEVELINDEX", 1}});
    auto* train = locomotive().getComponent<Plinthar::VQTrain>();
    EXPECT_EQ(train->spawnLocation, (eng::Vec2{0, -5}));
    EXPECT_FLOAT_EQ(locoPosition().y, -3);
    EXPECT_FLOAT_EQ(train->limitX, gm().limitX);
    EXPECT_FLOAT_EQ(train->limitY, gm().limitY);
}

TEST_F(SceneTest, SoundStoredOffMutesAtWakeAndVibrationsOffSilenceEveryPulse) {
    start({{"LEVEL", 3}, {"LEVELINDEX", 2}, {"SettingsSoundFx", 0}, {"SettingsVibrations", 0}});
    EXPECT_FLOAT_EQ(game->engine().audioVolume(), 0.0f);
    EXPECT_FALSE(Plinthar::VQSettings::VibrationsEnabled);
    EXPECT_EQ(logCount("Stored SettingsSoundFx (default 1): 0"), 1);
    EXPECT_EQ(logCount("Global audio volume: 1"), 1);
    swipe(0, 200);
    game->runSeconds(4); // drives off the top of the board: a crash, with no pulse
    EXPECT_EQ(logCount("LOSE!"), 1);
    EXPECT_EQ(game->trace().ofKind("haptic").size(), 0u);
    EXPECT_GE(soundCount("crash"), 1); // sounds are still played, at volume 0
    for (const auto* e : game->trace().ofKind("sound")) {
        EXPECT_EQ(e->field("volume"), "0");
    }
}

TEST_F(SceneTest, CatalogueFaultsKeepTheDefaultsAndSayWhereWithOneLineEach) {
    struct Case {
        const char* name;
        std::string text;
        std::string expectedLine; // a part of the one line that names the problem
        int32_t target;           // levelTarget after the wake
    };
    const std::string ok = record("32");
    const std::vector<Case> cases{
        {"missing", "", "LevelsData.json: it does not exist", 16},
        {"empty", "", "the level catalogue is empty", 16},
        {"malformed", "{\"levelsData\": [", "not valid JSON", 16},
        {"no records", R"({"levelsData": []})", "there are no records", 16},
        {"missing field",
         R"({"levelsData": [{"TrainSpawnLocationXY":"0,-5","TrainInitValue":"2"}, )" + ok + "]}",
         "record 0: LevelTarget is missing", 16},
        {"not a number", "{\"levelsData\": [" + record("lots") + "," + ok + "]}",
         "record 0: LevelTarget 'lots'", 16},
        {"a terminal's escape in a value",
         "{\"levelsData\": [" + record("\\u001b[2J" + std::string(60, '4')) + "," + ok + "]}",
         "record 0: LevelTarget '\\x1b[2J" + std::string(36, '4') + "'... is not a whole number", 16},
        {"spawn without comma", "{\"levelsData\": [" + record("64", "5") + "," + ok + "]}",
         "record 0: TrainSpawnLocationXY '5'", 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path res = dir_ / "res" / c.name;
        if (std::string(c.name) != "missing") {
            writeCatalogue(res, c.text);
        } else {
            std::filesystem::create_directories(res);
        }
        game.reset();
        std::filesystem::remove(dir_ / "prefs.json");
        app::GameConfig config;
        config.resources = res;
        start({}, config);
        EXPECT_EQ(gm().levelTarget, c.target);
        int matching = 0;
        for (const auto& l : logs()) {
            matching += l.find(c.expectedLine) != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(matching, 1) << "expected one line with: " << c.expectedLine;
        // the wake step still went on to its end
        EXPECT_EQ(label(gm().levelText), "LEVEL 1");
        EXPECT_EQ(stored("LEVEL"), 1);
        EXPECT_EQ(gm().gameState, GameManager::GameState::Started);
    }
}

TEST_F(SceneTest, ATargetOrStartTheLevelCannotPlayAsMeantFallsBackToItsDefaultWithAWarningNamingIt) {
    // Each of these was taken silently: a target past the ladder's top can never be won, one below 4 or a
    // start at or past the target is won at the first bite or merge.
    const std::string targetLine = "Level catalogue: record 0: LevelTarget ";
    const std::string startLine = "Level catalogue: record 0: TrainInitValue ";
    const std::string offLadder = " is not a ladder value from 4 to 2048; keeping 16";
    struct Case {
        std::string start, target;         // as the record holds them
        int32_t playedStart, playedTarget; // as the level plays them
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"2", "4096", 2, 16, {targetLine + "'4096'" + offLadder}},
        {"2", "2147483647", 2, 16, {targetLine + "'2147483647'" + offLadder}},
        {"2", "0", 2, 16, {targetLine + "'0'" + offLadder}},
        {"2", "-8", 2, 16, {targetLine + "'-8'" + offLadder}},
        {"2", "3", 2, 16, {targetLine + "'3'" + offLadder}},
        {"2",
         "2",
         2,
         16,
         {targetLine + "'2'" + offLadder}}, // a ladder value, but the start already reaches it
        {"3", "16", 2, 16, {startLine + "'3' is not a ladder value below the target 16; keeping 2"}},
        {"0", "64", 2, 64, {startLine + "'0' is not a ladder value below the target 64; keeping 2"}},
        {"-4", "64", 2, 64, {startLine + "'-4' is not a ladder value below the target 64; keeping 2"}},
        {"16", "16", 2, 16, {startLine + "'16' is not a ladder value below the target 16; keeping 2"}},
        {"64", "32", 2, 32, {startLine + "'64' is not a ladder value below the target 32; keeping 2"}},
        // the start is measured against the target the level plays
        {"32",
         "4096",
         2,
         16,
         {targetLine + "'4096'" + offLadder,
          startLine + "'32' is not a ladder value below the target 16; keeping 2"}},
        // the edges that are fine
        {"2", "4", 2, 4, {}},
        {"1024", "2048", 1024, 2048, {}},
        {" 8 ", "+32", 8, 32, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("start " + c.start + ", target " + c.target);
        const std::filesystem::path res = dir_ / "res";
        writeCatalogue(res, "{\"levelsData\": [" + record(c.target, "0,-3", "", c.start) + "]}");
        game.reset();
        std::filesystem::remove(dir_ / "prefs.json");
        app::GameConfig config;
        config.resources = res;
        start({{"LEVEL", 3}, {"LEVELINDEX", 0}}, config);
        game->runSeconds(1);
        EXPECT_EQ(gm().levelTarget, c.playedTarget);
        EXPECT_EQ(label(gm().levelTargetText), std::to_string(c.playedTarget));
        EXPECT_EQ(locomotive().getComponent<Plinthar::VQTrain>()->value, c.playedStart);
        std::vector<std::string> warnings;
        for (const auto& l : logs()) {
            if (l.rfind("Level catalogue:", 0) == 0) {
                warnings.push_back(l);
            }
        }
        EXPECT_EQ(warnings, c.warnings);
        EXPECT_EQ(logCount("WIN!"), 0);
        EXPECT_EQ(gm().gameState, GameManager::GameState::Started);
    }
}

// The catalogue is parsed once and kept while its text stays the same; a designer who edits the file
// given with --resources sees the edit at the next load.
TEST_F(SceneTest, AnEditedCatalogueIsReadAgainAtTheNextLoad) {
    std::filesystem::path res = dir_ / "edited";
    writeCatalogue(res, "{\"levelsData\": [" + record("8") + "]}");
    app::GameConfig config;
    config.resources = res;
    start({}, config);
    EXPECT_EQ(gm().levelTarget, 8);
    gm().RestartLevel();
    game->runFrames(3);
    EXPECT_EQ(gm().levelTarget, 8);
    EXPECT_EQ(logCount("{\"levelsData\": [" + record("8") + "]}"), 1) << "logged at the first load only";
    writeCatalogue(res, "{\"levelsData\": [" + record("32") + "]}");
    gm().RestartLevel();
    game->runFrames(3);
    EXPECT_EQ(gm().levelTarget, 32);
    EXPECT_EQ(logCount("{\"levelsData\": [" + record("32") + "]}"), 1) << "the edited text is logged";
}

TEST_F(SceneTest, SmallCataloguesAndNegativeIndexes) {
    std::filesystem::path one = dir_ / "one";
    writeCatalogue(one, "{\"levelsData\": [" + record("8") + "]}");
    app::GameConfig config;
    config.resources = one;
    start({{"LEVEL", 4}, {"LEVELINDEX", 3}}, config);
    EXPECT_EQ(gm().levelIndex, 0); // one record: wraps to 0, not past the end
    EXPECT_EQ(stored("LEVELINDEX"), 0);
    EXPECT_EQ(gm().levelTarget, 8);

    game.reset();
    std::filesystem::path none = dir_ / "none";
    writeCatalogue(none, R"({"levelsData": []})");
    config.resources = none;
    start({{"LEVEL", 4}, {"LEVELINDEX", 7}}, config);
    EXPECT_EQ(stored("LEVELINDEX"), 7); // no records: the stored index is left alone

    game.reset();
    start({{"LEVEL", 4}, {"LEVELINDEX", -3}});
    EXPECT_EQ(gm().levelIndex, 0);
    EXPECT_EQ(gm().levelTarget, 4);
}

// A decimal-comma number format, as a German or French machine has it.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(SceneTest, CatalogueNumbersReadTheSameUnderADecimalCommaLocale) {
    std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const char* cLocale = std::setlocale(LC_ALL, "de_DE.UTF-8"); // when the machine has it
    std::filesystem::path res = dir_ / "res";
    writeCatalogue(res,
                   "{\"levelsData\": [" + record("16", "2.5,-3") + "," + record("32", " 1.25 , 4 ") + "]}");
    app::GameConfig config;
    config.resources = res;
    start({}, config);
    EXPECT_FLOAT_EQ(gm().pickUpDistance, 0.7f);
    EXPECT_EQ(gm().trainSpawnLocation, (eng::Vec2{2.5f, -3}));
    game.reset();
    start({{"LEVEL", 2}, {"LEVELINDEX", 1}}, config);
    EXPECT_EQ(gm().trainSpawnLocation, (eng::Vec2{1.25f, 4})); // blanks around each number are fine
    std::locale::global(before);
    if (cLocale != nullptr) {
        std::setlocale(LC_ALL, "C");
    }
}

// A steady frame has nothing to say: whatever logs, logs when something happens, never every frame.
TEST_F(SceneTest, ALevelLeftToItselfLogsNothingFrameAfterFrame) {
    struct Case {
        const char* what;
        std::map<std::string, int32_t> prefs;
    };
    for (const Case& c :
         {Case{"the first run's tutorial", {}}, Case{"level 3", {{"LEVEL", 3}, {"LEVELINDEX", 2}}},
          Case{"level 12", {{"LEVEL", 12}, {"LEVELINDEX", 11}}}}) {
        SCOPED_TRACE(c.what);
        start(c.prefs);
        const int64_t from = frame();
        game->runSeconds(10); // long enough for the blocks to time out, go and come back
        std::vector<std::string> said;
        for (const auto& e : game->trace().events()) {
            if (e.kind == "log" && e.frame > from) {
                said.push_back("frame " + std::to_string(e.frame) + ": " + e.field("text"));
            }
        }
        EXPECT_EQ(said, std::vector<std::string>{});
    }
}

TEST_F(SceneTest, WhileProgressCannotBeSavedASmallLineSaysSoAndNamesTheFolder) {
    // a folder with something in it where this game makes the temporary file of each write: every
    // write fails, as on a full disk
    const std::filesystem::path tmp = eng::temporaryFileOf(dir_ / "prefs.json");
    std::filesystem::create_directories(tmp / "inside");
    start(); // a first run stores its level and index at once
    eng::GameObject* panel = findObject(game->engine(), "SaveNoticePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(findObject(game->engine(), "SaveNoticeLabel")->getComponent<eng::Text>()->text,
              "Progress cannot be saved in " + dir_.string());
    EXPECT_FALSE(panel->getComponent<eng::Image>()->raycastTarget) << "taps go through to the game";

    gm().RestartLevel(); // each load writes the level again
    game->runFrames(5);
    gm().RestartLevel();
    game->runFrames(5);
    int warned = 0;
    for (const auto& l : logs()) {
        warned += l.rfind("Progress cannot be saved: cannot write " + tmp.string(), 0) == 0;
    }
    EXPECT_EQ(warned, 1) << "one warning for the run of failing writes, not one a write";
    EXPECT_EQ(stored("LEVEL"), 1) << "kept in memory";

    std::filesystem::remove_all(tmp);
    gm().RestartLevel();
    game->runFrames(5);
    panel = findObject(game->engine(), "SaveNoticePanel"); // the scene was built anew
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(eng::Prefs(dir_).GetInt("LEVELINDEX", -1), 0);
}
