// The guided first level played headless from a first run: its hints and their timing, the steering
// it allows, the pause on row 5 and the tap that answers it, its end once level 2 is stored, and a
// level 1 replayed after its second part.

#include <cmath>

#include "game/shell/OnboardingManager.h"
#include "scene_fixture.h"

namespace {

using Plinthar::GameManager;

class TutorialSceneTest : public SceneTest {
protected:
    OnboardingManager& tutorial() { return *OnboardingManager::_instance.get(); }
    bool shown(const char* hint) { return findObject(game->engine(), hint)->activeSelf(); }
    int finished() { return game->trace().count("analytics", "name", "Onboarding_Finished"); }
    // From a first run, up to the second part: the train waiting on row 5 for a tap.
    void driveToRowFive() {
        start();
        ASSERT_TRUE(game->runUntil([&] { return shown("Part1"); }, 2));
        swipe(0, 100);
        ASSERT_TRUE(game->runUntil([&] { return tutorial().currentPart == 2; }, 5));
    }
};

TEST_F(TutorialSceneTest, TheFirstHintShowsHalfASecondAfterTheStartAndOnlyUpwardSwipesSteer) {
    start();
    const int64_t started = frameOf("analytics", "status", "Start");
    ASSERT_GE(started, 0);
    EXPECT_TRUE(tutorial().isOnboardingActive);
    ASSERT_TRUE(game->runUntil([&] { return shown("Part1"); }, 2));
    EXPECT_NEAR(static_cast<double>(frame() - started) / 60.0, 0.5, 1.5 / 60);
    for (eng::Vec2 by : {eng::Vec2{-100, 0}, eng::Vec2{100, 0}, eng::Vec2{0, -100}}) {
        swipe(by.x, by.y);
        EXPECT_EQ(follower().currentDirection, D::Idle) << by.x << "," << by.y << " is ignored";
    }
    EXPECT_FALSE(findObject(game->engine(), "HintPanel")->activeSelf()) << "no 'Drag to steer' meanwhile";
    swipe(0, 100);
    EXPECT_EQ(follower().currentDirection, D::Up);
    ASSERT_TRUE(game->runUntil([&] { return !shown("Part1"); }, 2));
    EXPECT_GT(locoPosition().y, 0.5f);
    EXPECT_LT(locoPosition().y, 0.5f + 0.2f) << "hidden in the first frame above y = 0.5";
}

TEST_F(TutorialSceneTest, OnRowFiveTheTrainWaitsForATapWhichTurnsItRightAndTheWinEndsTheTutorialOnce) {
    driveToRowFive();
    auto atRowFive = [&] {
        const eng::Vec3 p = locoPosition();
        return std::abs(p.x) < 1e-4f && std::abs(p.y - 5) < 1e-4f;
    };
    EXPECT_TRUE(atRowFive());
    EXPECT_EQ(gm().gameState, GameManager::GameState::Paused);
    EXPECT_TRUE(shown("Part2"));
    eng::GameObject* first = gm().obstaclesAndBlocks.at(2).get();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->getComponent<Plinthar::FoodManager>(), nullptr);
    EXPECT_EQ(first->transform().position(), (eng::Vec3{2.5f, 5, 0}));
    game->runSeconds(3);
    EXPECT_TRUE(atRowFive()) << "it waits as long as the player does";
    EXPECT_EQ(tutorial().currentPart, 2);

    tap({300, 1500}); // a tap anywhere, no swipe
    EXPECT_EQ(follower().currentDirection, D::Right);
    EXPECT_EQ(tutorial().currentPart, 99);
    EXPECT_EQ(gm().gameState, GameManager::GameState::Started);
    ASSERT_TRUE(game->runUntil([&] { return !shown("Part2"); }, 2));
    EXPECT_GT(locoPosition().x, 0);

    // the train eats the 2 beside it: 2 and 2 make the target 4, the level is won, and the win stores
    // level 2 at once; the tutorial ends only with the reload into level 2
    ASSERT_TRUE(game->runUntil([&] { return stored("LEVEL") == 2; }, 20));
    EXPECT_EQ(logCount("WIN!"), 1);
    game->runSeconds(1);
    EXPECT_TRUE(tutorial().isOnboardingActive) << "not ended by the write of the win";
    EXPECT_EQ(finished(), 0);
    ASSERT_TRUE(game->runUntil([&] { return finished() == 1; }, 10));
    EXPECT_EQ(gm().level, 2);
    EXPECT_FALSE(tutorial().isOnboardingActive);
    game->runSeconds(5);
    EXPECT_EQ(finished(), 1);
    tutorial().StartOnBoarding(); // started again: it finds level 2 and ends without a second event
    game->runSeconds(1);
    EXPECT_EQ(finished(), 1);
    swipe(-100, 0);
    EXPECT_EQ(follower().currentDirection, D::Left) << "level 2 steers freely";
}

TEST_F(TutorialSceneTest, LevelOneReplayedAfterItsSecondPartHasNoHintsSteersUpOnlyAndUpSwipesWinIt) {
    driveToRowFive();
    tap({300, 1500});
    parkBlocksAway(); // nothing to eat: the train drives off the board to the right
    ASSERT_TRUE(game->runUntil([&] { return logCount("LOSE!") == 1; }, 5));
    ASSERT_TRUE(game->runUntil([&] { return game->trace().count("scene", "name", "Game") == 2; }, 5));
    game->runFrames(3);
    EXPECT_EQ(stored("LEVEL"), 1);
    EXPECT_TRUE(tutorial().isOnboardingActive);
    EXPECT_EQ(tutorial().currentPart, 99);
    for (eng::Vec2 by : {eng::Vec2{-100, 0}, eng::Vec2{100, 0}, eng::Vec2{0, -100}}) {
        swipe(by.x, by.y);
        EXPECT_EQ(follower().currentDirection, D::Idle);
    }
    swipe(0, 100);
    const bool won = game->runUntil(
        [&] {
            EXPECT_FALSE(shown("Part1") || shown("Part2")) << "no hint again";
            return logCount("WIN!") == 1;
        },
        6);
    EXPECT_TRUE(won) << "up the column: a 2, then a 2 to make the 4";
}

TEST_F(TutorialSceneTest, FromLevelTwoOnThereIsNoTutorialAndEverySwipeSteers) {
    startPlaying(2);
    EXPECT_FALSE(tutorial().isOnboardingActive);
    EXPECT_EQ(tutorial().currentPart, 1);
    game->runSeconds(1);
    EXPECT_FALSE(shown("Part1"));
    swipe(-100, 0);
    EXPECT_EQ(follower().currentDirection, D::Left);
    swipe(0, -100);
    EXPECT_EQ(follower().currentDirection, D::Down);
}

TEST_F(TutorialSceneTest, ALoadedLevelOfTwoOrMoreEndsItAtWhateverItWaitsForAndItNeverPausesALaterLevel) {
    start();
    ASSERT_TRUE(game->runUntil([&] { return shown("Part1"); }, 2));
    game->engine().prefs().SetInt("LEVEL", 7); // the stored level alone does not end it
    game->frame();
    EXPECT_TRUE(tutorial().isOnboardingActive);
    gm().level = 7; // say the level being played jumped past 2
    game->frame();
    EXPECT_FALSE(tutorial().isOnboardingActive);
    EXPECT_FALSE(shown("Part1"));
    EXPECT_EQ(finished(), 1);
    parkBlocksAway();
    swipe(0, 100);
    game->runSeconds(1.6); // past row 5, short of the top edge
    EXPECT_GT(locoPosition().y, 5.5f);
    EXPECT_EQ(gm().gameState, GameManager::GameState::Started);
}

TEST_F(TutorialSceneTest, AReloadThatLeavesItWithoutAControllerOrATrainForAMomentIsNotYet) {
    start();
    ASSERT_TRUE(game->runUntil([&] { return shown("Part1"); }, 2));
    gm().RestartLevel(); // the next frame has a new scene whose train is bound a step later
    for (int i = 0; i < 5; ++i) {
        game->frame();
        EXPECT_TRUE(tutorial().isOnboardingActive);
        EXPECT_TRUE(shown("Part1"));
    }
    swipe(0, 100);
    ASSERT_TRUE(game->runUntil([&] { return !shown("Part1"); }, 2)) << "the new scene's train is read";
}

TEST_F(TutorialSceneTest, WithoutAnEntryTwoToMoveTheBlockStaysWithOneLogLineAndTheTrainStillWaits) {
    start();
    gm().obstaclesAndBlocks.resize(2);
    ASSERT_TRUE(game->runUntil([&] { return shown("Part1"); }, 2));
    swipe(0, 100);
    ASSERT_TRUE(game->runUntil([&] { return tutorial().currentPart == 2; }, 5));
    int said = 0;
    for (const std::string& l : logs()) {
        said += l.rfind("Tutorial: the controller lists no object to eat first", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(said, 1);
    EXPECT_TRUE(shown("Part2"));
    EXPECT_EQ(gm().gameState, GameManager::GameState::Paused);
}

} // namespace
