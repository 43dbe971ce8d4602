// What the game tells a player, played headless through the real scene: why a level was lost and
// what was hit, and the lessons that come once.

#include "scene_fixture.h"

#include <nlohmann/json.hpp>

#include "app/headless/state.h"
#include "game/board/Obstacle.h"
#include "game/scene/anim_states.h"
#include "game/shell/Lessons.h"
#include "platform/animator.h"

using Plinthar::GameManager;

namespace {

class TeachingSceneTest : public SceneTest {
protected:
    nlohmann::json state() { return nlohmann::json::parse(app::stateJson(game->engine())); }
    eng::GameObject& lessonPanel() { return *findObject(game->engine(), "LessonPanel"); }
    const std::string& lessonText() { return lessonPanel().getComponentInChildren<eng::Text>(true)->text; }
    // Whether the lesson panel shows at any frame of the next `seconds`, and with which text last.
    bool lessonShowsWithin(double seconds, std::string* text = nullptr) {
        bool shown = false;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            game->frame();
            if (lessonPanel().activeInHierarchy()) {
                shown = true;
                if (text != nullptr) {
                    *text = lessonText();
                }
            }
        }
        return shown;
    }
    // A waiting rider put onto the locomotive: it boards at once.
    void boardOne() {
        game->engine().Instantiate(*gm().RidersToSpawn.get(), locoPosition(), eng::Quat{});
        game->runFrames(3);
    }
    void restart() {
        const int64_t loads = game->trace().count("scene", "name", "Game");
        gm().RestartLevel();
        ASSERT_TRUE(game->runUntil([&] { return game->trace().count("scene", "name", "Game") > loads; }, 1));
        game->runFrames(3);
    }
};

} // namespace

// ---------------------------------------------------------------- a loss says why

TEST_F(TeachingSceneTest, EachLossSaysWhyUnderTheTitleAndFlashesWhatWasHit) {
    enum class Crash { Edge, Obstacle, OwnTrain };
    struct Case {
        Crash crash;
        GameManager::LossCause cause;
        const char* stateName;
        const char* reason;
    };
    for (const Case& c :
         {Case{Crash::Edge, GameManager::LossCause::Board, "board", "Off the board"},
          Case{Crash::Obstacle, GameManager::LossCause::Obstacle, "obstacle", "Hit an obstacle"},
          Case{Crash::OwnTrain, GameManager::LossCause::Train, "train", "Ran into your train"}}) {
        SCOPED_TRACE(c.reason);
        game.reset();
        startPlaying(9); // obstacles are on from level 5
        parkBlocksAway();
        EXPECT_TRUE(state()["controller"]["lossCause"].is_null());
        const eng::Animator* hit = nullptr;
        switch (c.crash) {
        case Crash::Edge:
            hit = gm().boardEdge.get();
            swipe(0, 100); // up and off the top
            break;
        case Crash::Obstacle: {
            Obstacle* o = game->engine().FindObjectOfType<Obstacle>();
            o->transform().setPosition({0, -1, 0}); // two units up the column the train drives
            hit = o->gameObject().getComponent<eng::Animator>();
            steer(D::Up);
            break;
        }
        case Crash::OwnTrain:
            // past the five seconds in which the train cannot run into itself, then a U-turn
            game->runSeconds(4.5);
            steer(D::Up);
            grow({2, 4, 8});
            game->runSeconds(0.2);
            steer(D::Right);
            steer(D::Down);
            break;
        }
        ASSERT_TRUE(game->runUntil([&] { return logCount("LOSE!") > 0; }, 5));
        EXPECT_EQ(gm().lossCause, c.cause);
        if (c.crash == Crash::OwnTrain) {
            // the wagon the locomotive ran into is the one that flashes
            int flashed = 0;
            for (size_t k = 1; k < follower().snakeBody.size(); ++k) {
                flashed +=
                    follower().snakeBody.at(k)->getComponent<eng::Animator>()->playCount(scene::anim::kHit);
            }
            EXPECT_EQ(flashed, 1);
        } else {
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(hit->playCount(scene::anim::kHit), 1);
        }
        game->runSeconds(0.4); // the loss panel shows
        ASSERT_TRUE(gm().canvasLose->activeSelf());
        EXPECT_EQ(label(gm().loseReason), c.reason);
        EXPECT_EQ(state()["controller"]["lossCause"], c.stateName);
        // the restart begins with no loss
        ASSERT_TRUE(game->runUntil([&] { return gm().lossCause == GameManager::LossCause::None; }, 4));
        EXPECT_EQ(label(gm().loseReason), "");
    }
}

// ---------------------------------------------------------------- lessons that come once

TEST_F(TeachingSceneTest, TheObstacleLessonShowsOnceAtTheFirstLevelWithObstaclesAndNeverAgain) {
    startPlaying(4); // obstacles are off: nothing to teach
    EXPECT_FALSE(lessonShowsWithin(5));
    EXPECT_EQ(stored(Lessons::kObstacles.key), -999);

    game.reset();
    startPlaying(5);
    std::string text;
    EXPECT_TRUE(lessonShowsWithin(1, &text));
    EXPECT_EQ(text, "Striped blocks stop the train");
    EXPECT_EQ(stored(Lessons::kObstacles.key), 1) << "stored the moment it shows";
    game->runSeconds(3.5);
    EXPECT_FALSE(lessonPanel().activeInHierarchy()) << "gone after its four seconds";
    // neither a restart of the level nor a new run brings it back
    restart();
    EXPECT_FALSE(lessonShowsWithin(5));
    game.reset();
    start();
    EXPECT_FALSE(lessonShowsWithin(5));
}

TEST_F(TeachingSceneTest, TheRiderLessonWaitsForTheFirstRiderToBoardAndForOpenScreensToClose) {
    startPlaying(3);
    parkBlocksAway();
    EXPECT_FALSE(lessonShowsWithin(2)) << "nobody has boarded";
    // a rider boards while the pause is open: the lesson waits for the level to go on
    game->key("P");
    boardOne();
    EXPECT_FALSE(lessonShowsWithin(1));
    EXPECT_EQ(stored(Lessons::kRiders.key), -999);
    game->key("P");
    std::string text;
    EXPECT_TRUE(lessonShowsWithin(0.5, &text));
    EXPECT_EQ(text, "Passengers ride to the station");
    // the pause hides it, and the train keeps no key or tap from the player meanwhile
    steer(D::Up);
    EXPECT_EQ(follower().currentDirection, D::Up);
    restart();
    parkBlocksAway();
    boardOne();
    EXPECT_FALSE(lessonShowsWithin(5)) << "stored: a second rider is told nothing";
    game.reset();
    start({{"LEVEL", 3}, {"LEVELINDEX", 2}, {Lessons::kRiders.key, 1}, {Lessons::kObstacles.key, 1}});
    parkBlocksAway();
    boardOne();
    EXPECT_FALSE(lessonShowsWithin(5));
}

TEST_F(TeachingSceneTest, TheSteeringHintCountsTurnsAcrossRestartsAndRunsUntilFive) {
    startPlaying(3);
    parkBlocksAway();
    game->runSeconds(2);
    eng::GameObject& hint = *findObject(game->engine(), "HintPanel");
    EXPECT_TRUE(hint.activeInHierarchy());
    steer(D::Up);
    steer(D::Right);
    steer(D::Up);
    game->frame();
    EXPECT_EQ(stored("SteerTurnsMade"), 3);
    restart();
    parkBlocksAway();
    game->runSeconds(2);
    EXPECT_TRUE(findObject(game->engine(), "HintPanel")->activeInHierarchy()) << "three turns are not enough";
    steer(D::Up);
    game->frame();
    steer(D::Left);
    game->frame();
    EXPECT_FALSE(findObject(game->engine(), "HintPanel")->activeInHierarchy());
    game.reset();
    start();
    game->runSeconds(3);
    EXPECT_FALSE(findObject(game->engine(), "HintPanel")->activeInHierarchy()) << "learnt, in a new run too";
    EXPECT_EQ(stored("SteerTurnsMade"), 5);
}
