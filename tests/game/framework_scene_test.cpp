// Coins and the progress bar, played headless in the real scene: the level manager's own end of a
// level, its payouts with the streak, the coin counter receiving flying coins, and how the game wires
// them: the bar rising with the train, a win paying coins during the drive, the streak and a perfect
// win kept across reloads.

#include "scene_fixture.h"

#include <nlohmann/json.hpp>

#include <climits>

#include <sys/stat.h>

#include "app/headless/state.h"
#include "game/flow/ProgressKeeper.h"
#include "game/framework/VQLevelManager.h"
#include "game/framework/VQResource.h"
#include "game/scene/anim_states.h"
#include "game/shell/LevelSelector.h"
#include "game/shell/UIManager.h"
#include "platform/numbers.h"

using Plinthar::VQLevelManager;
using Plinthar::VQResource;

namespace {

class FrameworkSceneTest : public SceneTest {
protected:
    VQLevelManager& manager() { return *VQLevelManager::Instance.get(); }
    VQResource& coins() { return *manager().coinResource.get(); }
    eng::Animator& bar() { return *manager().progressBar.get(); }
    // The coins in flight: copies of the counter's coin under the counter's own object.
    int coinsInFlight() {
        int n = 0;
        for (const eng::ObjectRef& c : coins().gameObject().transform().children()) {
            n += c && c.get() != coins().resourceObject.get() && c->name() == coins().resourceObject->name();
        }
        return n;
    }
    bool landed() { return coinsInFlight() == 0; }
    // Runs until every coin in flight has landed, and checks that each raised the label by its own
    // share as it arrived (in every frame the shown amount grows by the share for each "Collect" of the
    // counter's icon), while the stored amount held the whole payout from the start. Gives how many
    // frames saw coins land.
    int landCoinByCoin(int32_t share) {
        int frames = 0;
        int32_t shown = coins().shown;
        const int32_t paid = coins().value;
        int collects = coins().iconAnimator->playCount(scene::anim::kCollect);
        EXPECT_TRUE(game->runUntil(
            [&] {
                const int arrived = coins().iconAnimator->playCount(scene::anim::kCollect) - collects;
                EXPECT_EQ(coins().shown - shown, share * arrived);
                EXPECT_EQ(coins().value, paid);
                EXPECT_EQ(label(coins().valueText), eng::formatGrouped(coins().shown));
                frames += arrived > 0;
                shown = coins().shown;
                collects += arrived;
                return landed();
            },
            3));
        EXPECT_EQ(coins().shown, paid);
        return frames;
    }
    nlohmann::json state() { return nlohmann::json::parse(app::stateJson(game->engine())); }
    // Wins the level at hand (target 16) by feeding the train.
    void win() {
        parkBlocksAway();
        steer(D::Up);
        grow({8});
        eatAhead(8);
        ASSERT_EQ(gm().gameState, Plinthar::GameManager::GameState::Paused);
    }
    int64_t sceneLoads() { return game->trace().count("scene", "name", "Game"); }
};

} // namespace

// The manager's own end of a level, which the game never starts: its screen half a second in, its
// clip 0.1 s later, the bar's last state another 0.4 s on, and the reload 3 s after the screen.
TEST_F(FrameworkSceneTest, TheManagersOwnWinAndLossShowTheirScreensAndReloadAsTimed) {
    struct Case {
        bool win;
        const char* clip;
        eng::AnimKey barState;
        int32_t storedLevel, storedIndex;
    };
    for (const Case& c :
         {Case{true, "win", scene::anim::kComplete, 6, 5}, Case{false, "lose", scene::anim::kFailed, 5, 4}}) {
        SCOPED_TRACE(c.clip);
        game.reset();
        start({{"LEVEL", 5}, {"LEVELINDEX", 4}});
        parkBlocksAway();
        const eng::ObjectRef screen = c.win ? manager().winCanvas : manager().loseCanvas;
        ASSERT_FALSE(screen->activeSelf()); // hidden since the wake
        const int64_t from = frame();
        manager().StartRoutine(c.win ? manager().Win() : manager().Lose());
        const int64_t loads = sceneLoads();
        std::map<std::string, int64_t> seen;
        auto note = [&](const std::string& what, bool now) {
            if (now && seen.count(what) == 0) {
                seen[what] = frame() - from;
            }
        };
        ASSERT_TRUE(game->runUntil(
            [&] {
                if (sceneLoads() > loads) {
                    return true;
                }
                note("screen", screen->activeSelf());
                note("effect", manager().winEffect->activeSelf());
                note("clip", soundCount(c.clip) > 0);
                note("bar", bar().currentState() == c.barState);
                return false;
            },
            5));
        note("reload", true);
        EXPECT_EQ(seen["screen"], 30);
        EXPECT_EQ(seen.count("effect"), c.win ? 1u : 0u);
        EXPECT_EQ(seen["clip"], 36);
        EXPECT_EQ(seen["bar"], 60);
        EXPECT_EQ(seen["reload"], 211);
        EXPECT_EQ(stored("LEVEL"), c.storedLevel);
        EXPECT_EQ(stored("LEVELINDEX"), c.storedIndex);
        EXPECT_EQ(logCount("WIN!") + logCount("LOSE!"), 0); // the controller's sequences never ran
    }
}

// The next level is one past what the wake step read, whatever was stored since; starting from
// scratch stores the first level, and the next scene's manager reads it.
TEST_F(FrameworkSceneTest, NextLevelCountsOnFromTheValuesReadAtTheWake) {
    start({{"LEVEL", 5}, {"LEVELINDEX", 4}});
    game->engine().prefs().SetInt("LEVEL", 40);
    game->engine().prefs().SetInt("LEVELINDEX", 39);
    manager().NextLevel();
    EXPECT_EQ(stored("LEVEL"), 6);
    EXPECT_EQ(stored("LEVELINDEX"), 5);
    game->runFrames(3);
    manager().RestartFromScratch();
    EXPECT_EQ(stored("LEVEL"), 1);
    EXPECT_EQ(stored("LEVELINDEX"), 0);
    game->runFrames(3);
    EXPECT_EQ(manager().level, 1);
    manager().NextLevel();
    EXPECT_EQ(stored("LEVEL"), 2);
    EXPECT_EQ(stored("LEVELINDEX"), 1);
}

// Every payout without a reset pays a row more than the one before, as that many coins of the
// streak's worth, and plays the clear-row clip of its streak; a perfect one pays twice the coins.
TEST_F(FrameworkSceneTest, PayoutsGrowWithTheStreakAndArriveCoinByCoin) {
    startPlaying(3);
    parkBlocksAway();
    const eng::Vec3 row = locoPosition();
    struct Case {
        bool perfect;
        int32_t streak, coinsFlying, paid;
        const char* clip;
    };
    int32_t total = 0;
    for (const Case& c : {Case{false, 1, 5, 5, "clear-row-1"}, Case{false, 2, 5, 10, "clear-row-2"},
                          Case{false, 3, 5, 15, "clear-row-3"}, Case{true, 4, 10, 40, "clear-row-4"}}) {
        SCOPED_TRACE(c.clip);
        ASSERT_EQ(manager().streak, c.streak);
        const int64_t from = frame();
        manager().CollectCoins(row, c.perfect);
        EXPECT_EQ(frameOf("sound", "clip", c.clip, from), from);
        EXPECT_EQ(coinsInFlight(), c.coinsFlying);
        EXPECT_GE(landCoinByCoin(c.streak), 3); // one by one, not all at once
        total += c.paid;
        EXPECT_EQ(coins().value, total);
        EXPECT_EQ(stored("COINS"), total);
        EXPECT_EQ(stored("COINSTOTAL"), total);
    }
    EXPECT_EQ(manager().streak, 5);
    EXPECT_EQ(soundCount("clear-row-5"), 0);
    EXPECT_EQ(game->trace().count("sound", "clip", "coin"), 0); // the riders' sound is another one
}

TEST_F(FrameworkSceneTest, APerfectPayoutOnTheThirdStreakIsTenCoinsOfThree) {
    startPlaying(3);
    parkBlocksAway();
    manager().streak = 3;
    manager().CollectCoins(locoPosition(), true);
    EXPECT_EQ(coinsInFlight(), 10);
    EXPECT_GE(landCoinByCoin(3), 3);
    EXPECT_EQ(coins().value, 30);
    EXPECT_EQ(soundCount("clear-row-3"), 1);
}

// A payout that does not divide by the coins pays what does: 7 as 5 coins is 5 coins of 1.
TEST_F(FrameworkSceneTest, CollectResourcePaysOnlyWhatDividesEvenlyAndNothingForNoCoins) {
    startPlaying(3);
    parkBlocksAway();
    const eng::Vec3 from{900, 1500, 0};
    const eng::Vec2 to = eng::screenPointOf(game->engine(), *coins().resourceObject);
    coins().CollectResource(0, from, {to.x, to.y, 0}, 0, 50, 0.8f, 1.2f);
    EXPECT_EQ(coinsInFlight(), 0);
    coins().CollectResource(7, from, {to.x, to.y, 0}, 5, 50, 0.8f, 1.2f);
    EXPECT_EQ(coinsInFlight(), 5);
    EXPECT_GE(landCoinByCoin(1), 3);
    EXPECT_EQ(coins().value, 5);
    EXPECT_EQ(coins().iconAnimator->playCount(scene::anim::kCollect), 5);
    int collectSounds = 0;
    for (const char* clip : {"collect-1", "collect-2", "collect-3"}) {
        collectSounds += soundCount(clip);
    }
    EXPECT_EQ(collectSounds, 5);
}

// The bar measures the ladder: the rung of the train's highest value between the start value's and
// the target's, and it is full at once at the win.
TEST_F(FrameworkSceneTest, TheBarRisesWithTheTrainsHighestValueAndIsFullAtTheWin) {
    startPlaying(3); // from 2 to 16: three rungs
    parkBlocksAway();
    EXPECT_EQ(state()["progress"], 0.0);
    EXPECT_TRUE(manager().isGameRunning);
    steer(D::Up);
    for (auto [value, place] : {std::pair{4, 1.0 / 3}, std::pair{8, 2.0 / 3}}) {
        SCOPED_TRACE(value);
        grow({value});
        game->frame();
        EXPECT_NEAR(manager().progressTargetValue, place, 1e-6);
        game->runSeconds(0.5); // a tenth of the way left each frame
        EXPECT_NEAR(state()["progress"].get<double>(), place, 0.02);
        EXPECT_EQ(bar().currentState(), scene::anim::kProgress);
        EXPECT_FLOAT_EQ(bar().recent().back().value, manager().progressValue);
    }
    eatAhead(8); // the tail of 8 becomes 16
    EXPECT_EQ(state()["progress"], 1.0);
    EXPECT_FALSE(manager().isGameRunning);
    EXPECT_FLOAT_EQ(bar().recent().back().value, 1.0f);
}

TEST(ProgressKeeper, TheBarsPlaceIsTheLadderRungBetweenStartAndTarget) {
    struct Case {
        int32_t highest, start, target;
        float place;
    };
    for (const Case& c : {Case{2, 2, 16, 0}, Case{4, 2, 16, 1 / 3.0f}, Case{16, 2, 16, 1}, Case{64, 2, 16, 1},
                          Case{2, 4, 16, 0}, Case{8, 4, 4, 1}, Case{2, 4, 4, 0}, Case{0, 2, 8, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.highest << " from " << c.start << " to " << c.target);
        EXPECT_NEAR(ProgressKeeper::Progress(c.highest, c.start, c.target), c.place, 1e-6);
    }
}

// A won level pays as the controller's win sequence shows its effect: the coins fly while the train
// drives to the station and are all in the store before it gets there; the state says what the store
// holds.
TEST_F(FrameworkSceneTest, WinningPaysCoinsThatArriveDuringTheDriveAndAreStored) {
    startPlaying(3);
    win();
    const int64_t won = frameOf("log", "text", "WIN!");
    EXPECT_EQ(frameOf("sound", "clip", "clear-row-1"), won);
    EXPECT_EQ(coinsInFlight(), 10); // a first try is perfect
    const int64_t loads = sceneLoads();
    ASSERT_TRUE(game->runUntil([&] { return logCount("MoveStop") > 0; }, 10));
    EXPECT_TRUE(landed());
    EXPECT_EQ(stored("COINS"), 10);
    EXPECT_EQ(stored("COINSTOTAL"), 10);
    EXPECT_EQ(state()["coins"], (nlohmann::json{{"value", 10}, {"total", 10}}));
    int64_t lastArrival = 0;
    for (const auto* e : game->trace().ofKind("sound")) {
        if (e->field("clip").starts_with("collect")) {
            EXPECT_GT(e->frame, won);
            lastArrival = e->frame;
        }
    }
    EXPECT_LT(lastArrival, frameOf("log", "text", "MoveStop"));
    EXPECT_EQ(stored("STREAK"), 2);

    // the next level's counter starts from the store
    ASSERT_TRUE(game->runUntil([&] { return sceneLoads() > loads; }, 5));
    game->runFrames(3);
    EXPECT_EQ(coins().value, 10);
    EXPECT_EQ(coins().TotalEarned, 10);
    EXPECT_EQ(label(coins().valueText), "10");
    EXPECT_EQ(manager().streak, 2);
}

// The streak is read back from the preference file, which a player can edit: the payout of a huge
// one stops at the most a counter holds instead of wrapping round into a debt.
TEST_F(FrameworkSceneTest, AHugeStoredStreakPaysTheMostACounterHolds) {
    start({{"LEVEL", 3}, {"LEVELINDEX", 2}, {"STREAK", INT32_MAX}, {"COINS", 0}, {"COINSTOTAL", 0}});
    win();
    ASSERT_TRUE(game->runUntil([&] { return landed(); }, 5));
    EXPECT_EQ(stored("COINS"), INT32_MAX / 10 * 10); // ten coins, each a tenth of the largest payout
    EXPECT_EQ(stored("STREAK"), INT32_MAX);
}

// The streak counts won levels in a row across the reloads, a loss ends it, and a level lost once is
// no longer perfect when it is won.
TEST_F(FrameworkSceneTest, ALossEndsTheStreakAndTheLostLevelIsNoLongerPerfect) {
    start({{"LEVEL", 3}, {"LEVELINDEX", 2}, {"STREAK", 3}, {"COINS", 100}, {"COINSTOTAL", 250}});
    EXPECT_EQ(manager().streak, 3);
    EXPECT_EQ(label(coins().valueText), "100");
    parkBlocks();
    swipe(0, 100); // up and off the top
    ASSERT_TRUE(game->runUntil([&] { return logCount("LOSE!") > 0; }, 5));
    EXPECT_EQ(manager().streak, 1);
    EXPECT_EQ(stored("STREAK"), 1);
    EXPECT_EQ(stored("LOSTLEVEL"), 3);
    const int64_t loads = sceneLoads();
    ASSERT_TRUE(game->runUntil([&] { return sceneLoads() > loads; }, 5));
    game->runFrames(3);
    EXPECT_EQ(manager().streak, 1);

    win();
    EXPECT_EQ(coinsInFlight(), 5); // not perfect: one row of the first streak
    ASSERT_TRUE(game->runUntil([&] { return landed(); }, 5));
    EXPECT_EQ(stored("COINS"), 105);
    EXPECT_EQ(stored("COINSTOTAL"), 255);
    EXPECT_EQ(stored("STREAK"), 2);
    EXPECT_EQ(stored("LOSTLEVEL"), 0);
}

// A win is one write, in its own frame: the file holds the next level, the streak and every coin the
// win pays at once, and nothing more is written while the coins fly and the train drives to the
// station, so a game closed at any moment of the celebration keeps the whole win. Each write replaces
// the file, so its inode says when one happened.
TEST_F(FrameworkSceneTest, AWinIsStoredWholeInItsOwnFrameAndNothingIsWrittenUntilTheNextLevel) {
    // a perfect win on a streak of 2: ten coins of 2
    // a player who has learnt to steer: the count of turns is written no more
    start({{"LEVEL", 3},
           {"LEVELINDEX", 2},
           {"STREAK", 2},
           {"COINS", 7},
           {"COINSTOTAL", 40},
           {"SteerTurnsMade", 5}});
    const auto inode = [&] {
        struct stat st {};
        return ::stat((dir_ / "prefs.json").c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    const ino_t before = inode();
    win();
    const int64_t won = frameOf("log", "text", "WIN!");
    ASSERT_EQ(won, frame());
    EXPECT_NE(inode(), before);
    const std::map<std::string, int32_t> after{{"LEVEL", 4},         {"LEVELINDEX", 3},  {"STREAK", 3},
                                               {"COINS", 27},        {"COINSTOTAL", 60}, {"LOSTLEVEL", 0},
                                               {"SteerTurnsMade", 5}};
    EXPECT_EQ(eng::Prefs(dir_).all(), after) << "the whole win, read back from the disk";
    // the controller and its labels keep the level just won until the reload
    EXPECT_EQ(gm().level, 3);
    EXPECT_EQ(label(gm().levelText), "LEVEL 3");
    // the state shows what is stored; the label rises as the coins land
    EXPECT_EQ(state()["coins"], (nlohmann::json{{"value", 27}, {"total", 60}}));
    EXPECT_EQ(label(coins().valueText), "7");

    // the level path opened during the celebration shows the level just won as cleared
    UIManager::Instance.get()->ShowLevelSelector();
    game->frame();
    const LevelSelector& path =
        *findObject(game->engine(), "LevelSelectorCanvas")->getComponent<LevelSelector>();
    bool clearedShown = false;
    for (const auto& row : path.rows) {
        clearedShown |= row.label->text == "\u2714 LEVEL 3";
    }
    EXPECT_TRUE(clearedShown);
    UIManager::Instance.get()->HideLevelSelector();

    const ino_t written = inode();
    const int64_t loads = sceneLoads();
    ASSERT_TRUE(game->runUntil(
        [&] {
            EXPECT_EQ(inode(), written) << "a write after the win's own, in frame " << frame();
            return sceneLoads() > loads;
        },
        15));
    game->runFrames(3);
    EXPECT_EQ(inode(), written) << "the next level's start stores nothing new";
    EXPECT_EQ(gm().level, 4);
    EXPECT_EQ(label(coins().valueText), "27");
    EXPECT_EQ(manager().streak, 3);
    EXPECT_EQ(game->trace().count("analytics", "status", "Complete"), 1);
}
