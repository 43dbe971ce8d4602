// Second-look scene tests: details of the level loop that are easy to get subtly wrong, each played
// through the real scene headless.

#include "scene_fixture.h"

#include "game/shell/RateGame.h"
#include "platform/animator.h"

using Plinthar::GameManager;

namespace {

class AuditSceneTest : public SceneTest {};

} // namespace

// The contact handler's tests each look at the game state as it is at their turn. A meal that wins
// pauses the game at once, so a station tag on the same object already acts in that contact.
TEST_F(AuditSceneTest, EachContactTestReadsTheGameStateAtItsOwnTurn) {
    startPlaying(3); // target 16
    parkBlocksAway();
    steer(D::Up);
    grow({8});
    blockAt(0).gameObject().setTag("MoveLeft");
    eatAhead(8); // the tail becomes 16: the win starts inside the contact
    ASSERT_EQ(logCount("WIN!"), 1);
    EXPECT_EQ(gm().gameState, GameManager::GameState::Paused);
    EXPECT_EQ(logCount("Move Left"), 1);
    EXPECT_EQ(frameOf("log", "text", "Move Left"), frameOf("log", "text", "WIN!"));
    EXPECT_EQ(follower().rotateTarget, 180);
}

// The rating prompt's keeper takes its slot when the scene loads, so the level start's schedule can
// reach it: a level started more than 30 seconds after the load shows the prompt at the scheduled
// levels only.
TEST_F(AuditSceneTest, TheRatingScheduleReachesThePromptFromTheLevelStart) {
    struct Case {
        int32_t level;
        bool shown;
    };
    for (const Case& c : {Case{19, true}, Case{10, true}, Case{20, true}, Case{11, false}, Case{21, false}}) {
        SCOPED_TRACE(::testing::Message() << "stored level " << c.level);
        game.reset();
        start({{"LEVEL", c.level}, {"LEVELINDEX", 1}});
        RateGame* rate = RateGame::Instance.get();
        ASSERT_NE(rate, nullptr);
        ASSERT_EQ(rate->rateAppCanvas.get(), gm().rateAppCanvas.get());
        EXPECT_FALSE(gm().rateAppCanvas->activeSelf())
            << "the level start right after the load shows nothing";

        game->runSeconds(30.5);
        gm().LoadLevel();
        EXPECT_EQ(gm().rateAppCanvas->activeSelf(), c.shown);
    }
}
