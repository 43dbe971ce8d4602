// What the game tells a player, played headless through the real scene: why a level was lost and
// what was hit, and the lessons that come once.

#include "scene_fixture.h"

#include <nlohmann/json.hpp>

#include "app/headless/state.h"
#include "game/board/Obstacle.h"
#include "game/scene/anim_states.h"
#include "platform/animator.h"

using Plinthar::GameManager;

namespace {

class TeachingSceneTest : public SceneTest {
protected:
    nlohmann::json state() { return nlohmann::json::parse(app::stateJson(game->engine())); }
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
