// The autoplay bot: what it makes of a block's value, the heading it takes in situations that leave
// one right answer, and the real scene played by it: the tutorial answered, the first levels won, a
// loss told with its reason, and the input it played replaying the same game.

#include <cmath>
#include <sstream>

#include "app/headless/state.h"
#include "app/tools/bot.h"
#include "app/tools/input_recorder.h"
#include "game/shell/OnboardingManager.h"
#include "scene_fixture.h"

namespace {

using app::bot::Heading;
using app::bot::Sight;
using app::bot::Use;
using Outcome = app::LevelResult::Outcome;

TEST(BotUse, ABlockMergesIntoTheTailWaitsBehindItOrSpoilsTheTrain) {
    struct Case {
        std::vector<int32_t> train; // the locomotive first
        int32_t highest, value;
        Use use;
    };
    const Case cases[] = {
        {{2}, 2, 4, Use::Merges},         // the first wagon is always a start
        {{2, 8}, 8, 8, Use::Merges},      // the tail doubles
        {{2, 8}, 8, 4, Use::Waits},       // a 4 waits behind the 8 for another 4
        {{2, 8}, 8, 16, Use::Spoils},     // a 16 behind an 8 never merges
        {{2, 8}, 8, 2, Use::Spoils},      // blocks come at 4 or more: nothing will merge a 2
        {{2, 16, 8}, 16, 8, Use::Merges}, // and the cascade follows
        {{2, 16, 8}, 32, 16, Use::Waits}, // a tail of 8 with 16 at least coming is as good as none
        {{2, 16, 8}, 32, 32, Use::Waits},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::bot::useOf(c.train, c.highest, c.value), c.use)
            << "a " << c.value << " for a tail of " << c.train.back() << " with blocks near " << c.highest;
    }
}

// A train at `at` whose path behind it runs through `corners` (from the locomotive back), one point a
// fixed step, with `parts` parts.
Sight trainAlong(std::vector<eng::Vec2> corners, Heading heading, std::vector<int32_t> values) {
    Sight s;
    s.locomotive = corners.front();
    s.heading = heading;
    s.values = std::move(values);
    s.highest = *std::max_element(s.values.begin(), s.values.end());
    float carry = s.step; // way to the next point behind
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        const eng::Vec2 d = corners[i + 1] - corners[i];
        const float length = d.length();
        int k = 0;
        for (; carry + static_cast<float>(k) * s.step <= length + 1e-4f; ++k) {
            s.path.push_back(corners[i] + d * ((carry + static_cast<float>(k) * s.step) / length));
        }
        carry += static_cast<float>(k) * s.step - length;
    }
    s.straightFor = (corners[1] - corners[0]).length();
    return s;
}

TEST(BotSteering, ItTakesTheOneHeadingThatIsLeft) {
    // a swipe pressed now turns the train three fixed steps (0.336 units) later
    struct Case {
        const char* what;
        Sight sight;
        std::vector<Heading> allowed;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, Sight s, std::vector<Heading> allowed) {
        cases.push_back({what, std::move(s), std::move(allowed)});
    };
    const std::vector<eng::Vec2> upTheMiddle{{0, -3}, {0, -7}};
    {
        Sight s = trainAlong(upTheMiddle, Heading::Up, {2});
        s.blocks = {{{0, 2}, 2}};
        add("a block straight ahead: on toward it", s, {Heading::Up});
    }
    {
        Sight s = trainAlong(upTheMiddle, Heading::Up, {2});
        s.blocks = {{{3, -3 + 0.336f}, 2}};
        add("a block level with where a turn lands: toward it now", s, {Heading::Right});
    }
    {
        Sight s = trainAlong({{0, -3}, {0, -3.01f}}, Heading::None, {2});
        s.blocks = {{{-3, -3}, 2}};
        add("a standing train sets off toward a block on its row", s, {Heading::Left});
    }
    {
        // a turn now lands at y = 6.786; one a frame later would land past 6.85, too near the top edge
        Sight s = trainAlong({{0, 6.45f}, {0, 0}}, Heading::Up, {2});
        add("the top edge ahead: a turn now, either way", s, {Heading::Left, Heading::Right});
        s.obstacles = {{-1.5f, 6.6f}};
        add("the top edge ahead and an obstacle to the left: right", s, {Heading::Right});
    }
    {
        // the train came along the top from the right and down and round, and a block it wants lies right
        Sight s =
            trainAlong({{0, 6.45f}, {0, 5}, {1, 5}, {1, 6.8f}, {4, 6.8f}}, Heading::Up, {2, 4, 2, 4, 2, 4});
        s.blocks = {{{3.5f, 5.5f}, 4}};
        add("the top edge ahead and its own wagons to the right: left", s, {Heading::Left});
    }
    {
        // a 16 behind the tail of 8 spoils the train; a turn a frame later would land too near it
        Sight s = trainAlong({{0, 0}, {0, -4}}, Heading::Up, {2, 8});
        s.blocks = {{{0, 1.25f}, 16}};
        add("a block not worth eating ahead: round it", s, {Heading::Left, Heading::Right});
    }
    {
        Sight s = trainAlong({{0, -3}, {0, -3.01f}}, Heading::None, {2, 8});
        s.blocks = {{{-2, -3}, 16}, {{3, -3}, 8}};
        add("a block that merges rather than a nearer one that spoils", s, {Heading::Right});
        s.blocks = {{{3, -3}, 8, 0.2}, {{-4, -3}, 8}};
        add("not a block that will have moved before the train gets there", s, {Heading::Left});
    }
    for (Case& c : cases) {
        app::bot::Planner planner;
        const app::bot::Decision d = planner.decide(c.sight);
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), d.turn), c.allowed.end())
            << c.what << ": it took heading " << static_cast<int>(d.turn);
    }
}

class BotSceneTest : public SceneTest {
protected:
    OnboardingManager& tutorial() { return *OnboardingManager::_instance.get(); }
};

TEST_F(BotSceneTest, FromAFirstRunItAnswersTheTutorialAndWinsTheFirstLevels) {
    start();
    app::Bot bot(*game);
    int won = 0;
    for (int32_t level = 1; level <= 6; ++level) {
        const app::LevelResult r = bot.playLevel(120);
        SCOPED_TRACE(::testing::Message() << "level " << r.level << ": " << r.why);
        ASSERT_NE(r.outcome, Outcome::OutOfTime);
        EXPECT_FALSE(r.why.empty());
        if (r.outcome == Outcome::Won) {
            EXPECT_EQ(r.why.rfind("reached " + std::to_string(r.target), 0), 0u);
            ++won;
        }
    }
    EXPECT_GE(won, 5);
    // the next level is stored as the drive to the station ends
    EXPECT_TRUE(game->runUntil([&] { return stored("LEVEL") == 1 + won; }, 15));
    EXPECT_FALSE(tutorial().isOnboardingActive);
    // only the game's own input path was used: every turn is a swipe the follower logged
    EXPECT_GT(logCount("GO Up"), 0);
}

TEST_F(BotSceneTest, ALossIsToldWithItsReasonAndTheLevelIsPlayedAgain) {
    // the tutorial's tap turns the train right on row 5; with nothing to eat it drives off the board,
    // as the tutorial lets it steer only up
    start();
    app::Bot bot(*game);
    ASSERT_TRUE(game->runUntil(
        [&] {
            bot.step();
            return tutorial().currentPart == 99;
        },
        10));
    parkBlocksAway();
    const app::LevelResult lost = bot.playLevel(30);
    EXPECT_EQ(lost.outcome, Outcome::Lost);
    EXPECT_EQ(lost.loss, app::LevelResult::Loss::LeftTheBoard);
    EXPECT_EQ(lost.why.rfind("left the board at (4.", 0), 0u) << lost.why;
    EXPECT_EQ(lost.level, 1);
    EXPECT_EQ(lost.target, 4);
    // played again, the tutorial past its tap: up the column, a 2 and a 2 make the 4
    const app::LevelResult again = bot.playLevel(30);
    EXPECT_EQ(again.outcome, Outcome::Won) << again.why;
    EXPECT_EQ(again.level, 1);
    EXPECT_TRUE(game->runUntil([&] { return stored("LEVEL") == 2; }, 15));
}

TEST_F(BotSceneTest, TheInputItPlayedPlaysTheSameGameAgainHeadless) {
    // levels with obstacles on, from a stored level 5
    const std::map<std::string, int32_t> prefs{{"LEVEL", 5}, {"LEVELINDEX", 4}};
    std::ofstream(dir_ / "prefs.json") << eng::Prefs::toJson(prefs);
    const std::filesystem::path script = dir_ / "played.txt";
    app::GameConfig config;
    config.seed = 3;
    std::vector<std::string> trace;
    std::string state;
    int64_t frames = 0;
    {
        std::string problem;
        auto recorder = app::InputRecorder::open(script, problem);
        ASSERT_TRUE(recorder) << problem;
        config.dataDir = dir_;
        app::HeadlessGame played(config);
        recorder->header("a test", config.seed, 100, played.engine().prefs().all());
        app::Bot bot(played, recorder.get());
        for (int i = 0; i < 2; ++i) {
            EXPECT_NE(bot.playLevel(120).outcome, Outcome::OutOfTime);
        }
        frames = played.engine().time().frameCount;
        for (const eng::TraceEvent& e : played.trace().events()) {
            trace.push_back(eng::Trace::toJsonLine(e));
        }
        state = app::stateJson(played.engine());
    }
    EXPECT_GT(std::count_if(trace.begin(), trace.end(),
                            [](const std::string& l) { return l.find("\"GO ") != std::string::npos; }),
              10);

    // a fresh folder holding the preferences the script's header names
    app::ParseResult parsed = app::loadInputScript(script);
    ASSERT_EQ(parsed.error, "");
    std::ifstream in(script);
    std::string line, prefsLine;
    while (std::getline(in, line)) {
        if (line.rfind("# prefs ", 0) == 0) {
            prefsLine = line.substr(8);
        }
    }
    EXPECT_EQ(eng::Prefs::parse(prefsLine), prefs);
    const std::filesystem::path again = dir_ / "again";
    std::filesystem::create_directories(again);
    std::ofstream(again / "prefs.json") << prefsLine;
    config.dataDir = again;
    app::HeadlessGame replayed(config);
    app::InputPlayer player(parsed.events);
    for (int64_t i = 0; i < frames; ++i) {
        replayed.frame(player.next(static_cast<double>(i + 1) * app::kFrameSeconds));
    }
    std::vector<std::string> replayedTrace;
    for (const eng::TraceEvent& e : replayed.trace().events()) {
        replayedTrace.push_back(eng::Trace::toJsonLine(e));
    }
    EXPECT_EQ(replayedTrace, trace);
    EXPECT_EQ(app::stateJson(replayed.engine()), state);
}

} // namespace
