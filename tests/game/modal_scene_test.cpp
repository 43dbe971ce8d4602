// The stack of modal screens, played headless in the real scene: a screen opened over the level
// stops it whole (the train, the merge that would have won, the win and loss sequences, the coins,
// the tutorial), Escape goes to the screen in front, P pauses in every phase, and a new modal screen
// needs nothing but its component.

#include <nlohmann/json.hpp>

#include "app/headless/state.h"
#include "game/scene/anim_states.h"
#include "game/shell/ModalScreen.h"
#include "game/shell/OnboardingManager.h"
#include "game/shell/ScreenStack.h"
#include "game/shell/UIManager.h"
#include "scene_fixture.h"

namespace {

using Plinthar::GameManager;

class ModalSceneTest : public SceneTest {
protected:
    UIManager& ui() { return *UIManager::Instance.get(); }
    bool shown(const char* name) { return findObject(game->engine(), name)->activeSelf(); }
    nlohmann::json state() { return nlohmann::json::parse(app::stateJson(game->engine())); }
    nlohmann::json front() { return state()["frontScreen"]; }
    float clock() { return game->engine().time().timeScale; }
    int64_t sceneLoads() { return game->trace().count("scene", "name", "Game"); }
    // Checks that for `seconds` of frames the level stands still: the train, the level clock and the
    // trace's game time, no win, loss or reload.
    void expectStandstill(double seconds) {
        const eng::Vec3 at = locoPosition();
        const double t = game->engine().time().time;
        const int64_t loads = sceneLoads();
        const int wins = logCount("WIN!"), losses = logCount("LOSE!");
        game->runSeconds(seconds);
        EXPECT_EQ(locoPosition(), at) << "the train moved behind a screen";
        EXPECT_EQ(game->engine().time().time, t) << "the level clock went on";
        EXPECT_EQ(sceneLoads(), loads);
        EXPECT_EQ(logCount("WIN!"), wins);
        EXPECT_EQ(logCount("LOSE!"), losses);
        EXPECT_EQ(clock(), 0.0f);
    }
};

// The case that was measured: the bite that starts the winning merge, and the settings opened at
// once. The merge waits with the level, the win comes only once the screen is closed, and then as
// usual.
TEST_F(ModalSceneTest, AWinDoesNotHappenBehindAScreenOpenedAtTheBiteAndFollowsWhenItCloses) {
    startPlaying(3); // target 16
    parkBlocksAway();
    steer(D::Up);
    grow({8, 4});
    Plinthar::FoodManager& block = blockAt(0);
    const int spawns = block.thisAnimatior->playCount(scene::anim::kSpawn);
    const eng::Vec3 p = locoPosition();
    feed(0, {p.x, p.y + 1}, 4); // the tail 4 becomes 8, beside the 8: their merge makes the 16
    ASSERT_TRUE(game->runUntil(
        [&] { return block.thisAnimatior->playCount(scene::anim::kSpawn) > spawns || block.eaten; }, 2));
    ASSERT_EQ(logCount("WIN!"), 0) << "won at the bite: " << ::testing::PrintToString(body());
    ASSERT_EQ(body(), (std::vector<int32_t>{2, 8, 8}));
    game->key("Escape"); // the frame after the bite: the merge of 8 and 8 is under way
    ASSERT_TRUE(shown("SettingsCanvas"));
    EXPECT_EQ(front(), "settings");
    expectStandstill(5);
    EXPECT_EQ(gm().gameState, GameManager::GameState::Started);
    EXPECT_EQ(game->trace().count("analytics", "status", "Complete"), 0);
    EXPECT_EQ(stored("LEVEL"), 3);

    game->key("Escape");
    EXPECT_EQ(front(), nullptr);
    EXPECT_EQ(clock(), 1.0f);
    ASSERT_TRUE(game->runUntil([&] { return logCount("WIN!") == 1; }, 1)) << "the merge went on";
    EXPECT_EQ(body(), (std::vector<int32_t>{2, 16}));
    EXPECT_EQ(stored("LEVEL"), 4);
    const int64_t loads = sceneLoads();
    ASSERT_TRUE(game->runUntil([&] { return sceneLoads() > loads; }, 15))
        << "the win goes on to the next level";
}

// Escape closes the screen in front, whatever opened it, and opens the settings when none is open.
TEST_F(ModalSceneTest, EscapeClosesTheFrontScreenFirstAndOpensTheSettingsWhenNoneIsOpen) {
    startPlaying();
    parkBlocks();
    game->runSeconds(6); // the rating prompt opens only after 5 s of real time
    struct Step {
        const char* what;
        std::function<void()> act;
        nlohmann::json front;
    };
    const std::vector<Step> steps{
        {"Escape opens the settings", [&] { game->key("Escape"); }, "settings"},
        {"the rating prompt over them", [&] { ui().ShowRateUsScreen(); }, "rating"},
        {"Escape is its LATER", [&] { game->key("Escape"); }, "settings"},
        {"Escape closes the settings", [&] { game->key("Escape"); }, nullptr},
        {"the level path", [&] { ui().ShowLevelSelector(); }, "levelSelector"},
        {"Escape closes it", [&] { game->key("Escape"); }, nullptr},
        {"P pauses", [&] { game->key("P"); }, "paused"},
        {"Escape resumes", [&] { game->key("Escape"); }, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        game->frame();
        EXPECT_EQ(front(), s.front);
        EXPECT_EQ(clock(), s.front.is_null() ? 1.0f : 0.0f);
    }
    EXPECT_EQ(stored("RateLater"), 1);
    game->runSeconds(1); // every outro over, in real time
    const std::vector<std::string> open = state()["screens"];
    EXPECT_EQ(open, std::vector<std::string>{"game"});
}

// P, a controller's start button (sent as P) and coming back to the window pause every phase of a
// level: in play, on the loss panel (the restart waits) and during the drive to the station.
TEST_F(ModalSceneTest, PPausesInPlayOnTheLossPanelAndDuringTheDriveToTheStation) {
    startPlaying();
    parkBlocks();
    steer(D::Up);
    game->runSeconds(0.3);
    game->key("P");
    EXPECT_EQ(front(), "paused");
    expectStandstill(1);
    game->key("P");
    EXPECT_EQ(front(), nullptr);

    ASSERT_TRUE(game->runUntil([&] { return logCount("LOSE!") == 1; }, 5)); // off the top
    game->runSeconds(0.5);
    ASSERT_TRUE(shown("CanvasLose"));
    game->key("Pause"); // the window coming back from the background
    EXPECT_EQ(front(), "paused");
    expectStandstill(5); // the restart, due 3 s after the panel, waits
    game->key("P");
    int64_t loads = sceneLoads();
    ASSERT_TRUE(game->runUntil([&] { return sceneLoads() > loads; }, 3.5));
    game->runFrames(3);

    parkBlocksAway();
    steer(D::Up);
    grow({8});
    eatAhead(8);
    ASSERT_TRUE(game->runUntil([&] { return logCount("Start Dropping") == 1; }, 3)) << "the drive began";
    game->runSeconds(0.3);
    game->key("P");
    EXPECT_EQ(front(), "paused");
    expectStandstill(3);
    game->key("P");
    loads = sceneLoads();
    ASSERT_TRUE(game->runUntil([&] { return sceneLoads() > loads; }, 15));
}

// A modal screen is one object with the component: it stops the level and Escape closes it, with
// nothing else told of it.
TEST_F(ModalSceneTest, AModalScreenAddedToTheSceneStopsTheLevelAndEscapeClosesIt) {
    startPlaying();
    parkBlocks();
    steer(D::Up);
    eng::GameObject& extra = game->engine().CreateObject("ExtraCanvas");
    extra.addComponent<eng::Canvas>().screenName = "extra";
    extra.addComponent<ModalScreen>();
    extra.setActive(false);
    game->runSeconds(0.3);
    extra.setActive(true);
    game->frame();
    EXPECT_EQ(front(), "extra");
    expectStandstill(1);
    game->key("Escape");
    EXPECT_FALSE(extra.activeSelf());
    EXPECT_EQ(front(), nullptr);
    const eng::Vec3 at = locoPosition();
    game->runSeconds(0.3);
    EXPECT_GT(locoPosition().y, at.y + 0.5f) << "the level went on";
}

// The tutorial belongs to the level: a screen opened in its middle holds it, a tap on the screen is
// not the tap it waits for, and closing the screen lets it go on as before.
TEST_F(ModalSceneTest, TheTutorialWaitsBehindAScreenAndGoesOnWhenItCloses) {
    start();
    OnboardingManager& tutorial = *OnboardingManager::_instance.get();
    ASSERT_TRUE(game->runUntil([&] { return shown("Part1"); }, 2));
    swipe(0, 100);
    game->runSeconds(0.5);
    game->key("Escape");
    expectStandstill(3);
    EXPECT_EQ(tutorial.currentPart, 1);
    game->key("Escape");
    ASSERT_TRUE(game->runUntil([&] { return tutorial.currentPart == 2; }, 5));
    EXPECT_EQ(locoPosition(), (eng::Vec3{0, 5, 0}));

    ui().ShowLevelSelector();
    game->frame();
    tap({540, 1500}); // on the level path, not on a button
    EXPECT_EQ(tutorial.currentPart, 2) << "a tap on a screen is not the tutorial's tap";
    game->key("Escape");
    game->runSeconds(0.6);
    tap({300, 1500});
    EXPECT_EQ(tutorial.currentPart, 99);
    EXPECT_EQ(follower().currentDirection, D::Right);
}

} // namespace
