// The train played headless: swipes and their rules, driving, wagons following the path, leaving the
// board, the shift request, a long seeded game and determinism.

#include "scene_fixture.h"

#include "app/headless/state.h"
#include "game/scene/anim_states.h"

#include <set>

#include "platform/animator.h"

using Plinthar::GameManager;
using Plinthar::SnakeManager;
using D = Plinthar::SnakeManager::Direction;

namespace {}

TEST_F(SceneTest, BeforeTheFirstSwipeTheLocomotiveStandsStillTurnedByMinusOneDegree) {
    startPlaying();
    parkBlocks();
    game->runSeconds(1);
    EXPECT_FLOAT_EQ(locoPosition().x, 0);
    EXPECT_FLOAT_EQ(locoPosition().y, -3);
    EXPECT_NEAR(locomotive().transform().eulerAngles().z, 359, 1e-3);
    EXPECT_EQ(follower().currentDirection, D::Idle);
}

TEST_F(SceneTest, ASwipeTurnsOnlyBeyond65PixelsInEachDirection) {
    struct Case {
        float dx, dy;
        const char* log; // nullptr: no turn
        float rotateTarget;
    };
    const Case cases[] = {
        {0, 66, "GO Up", 90},     {0, 65, nullptr, -1},  {66, 0, "GO Right", 0},   {65, 0, nullptr, -1},
        {-66, 0, "GO Left", 180}, {-65, 0, nullptr, -1}, {0, -66, "GO Down", 270}, {0, -65, nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "swipe " << c.dx << "," << c.dy);
        game.reset();
        startPlaying();
        parkBlocks();
        swipe(c.dx, c.dy);
        std::vector<std::string> turns;
        for (const auto& l : logs()) {
            if (l.rfind("GO ", 0) == 0) {
                turns.push_back(l);
            }
        }
        if (c.log != nullptr) {
            EXPECT_EQ(turns, std::vector<std::string>{c.log});
            EXPECT_EQ(soundCount("rotate"), 1);
            EXPECT_EQ(
                locomotive().getComponent<Plinthar::VQTrain>()->thisAnimator->playCount(scene::anim::kRotate),
                1);
        } else {
            EXPECT_TRUE(turns.empty());
        }
        EXPECT_FLOAT_EQ(follower().rotateTarget, c.rotateTarget);
    }
}

TEST_F(SceneTest, ADiagonalDragTakesTheFirstRuleThatMatches) {
    startPlaying();
    parkBlocks();
    swipe(-100, -100); // left and down: the horizontal rule comes first
    EXPECT_EQ(follower().currentDirection, D::Left);
    EXPECT_EQ(logCount("GO Left"), 1);
    EXPECT_EQ(logCount("GO Down"), 0);
}

TEST_F(SceneTest, AReversalIsRefusedAndKeepsBlockingTheSameDrag) {
    startPlaying();
    parkBlocks();
    swipe(100, 0); // heading right
    ASSERT_EQ(follower().currentDirection, D::Right);
    game->press({500, 500});
    game->drag({400, 500}); // 100 to the left: refused
    EXPECT_EQ(follower().currentDirection, D::Right);
    EXPECT_EQ(follower().previousMousePosition, (eng::Vec2{500, 500})); // the start point stays
    game->drag({400, 650}); // still 100 to the left, now also 150 up: the refused rule wins again
    EXPECT_EQ(follower().currentDirection, D::Right);
    EXPECT_EQ(logCount("GO Up"), 0);
    game->drag({460, 650}); // back within 65 of the start: the upward move counts
    EXPECT_EQ(follower().currentDirection, D::Up);
    game->release({460, 650});
    EXPECT_EQ(logCount("GO Left"), 0);
}

TEST_F(SceneTest, OneDragCanMakeTwoTurns) {
    startPlaying();
    parkBlocks();
    swipe(0, 100);
    ASSERT_EQ(follower().currentDirection, D::Up);
    game->press({300, 300});
    game->drag({370, 300}); // right
    EXPECT_EQ(follower().currentDirection, D::Right);
    game->drag({370, 370}); // then up from where the last turn was made
    EXPECT_EQ(follower().currentDirection, D::Up);
    game->release({370, 370});
    EXPECT_EQ(follower().last3Directions, (std::vector<D>{D::Up, D::Right, D::Up}));
}

TEST_F(SceneTest, TheFirstStepAfterATurnStillFollowsTheOldHeading) {
    startPlaying();
    parkBlocks();
    swipe(0, 100); // up
    game->runSeconds(0.5);
    eng::Vec3 before = locoPosition();
    // turn right and step exactly one fixed step further
    game->press({540, 960});
    game->drag({640, 960});
    eng::Vec3 afterTurnFrame = locoPosition();
    EXPECT_GT(afterTurnFrame.y, before.y); // still climbing during the frame of the turn
    game->release({640, 960});
    game->runSeconds(0.2);
    EXPECT_GT(locoPosition().x, afterTurnFrame.x + 0.5f);
}

TEST_F(SceneTest, QueuedWagonsSpawnAtTheTailAndTrailAtTheirSpacingInSteps) {
    startPlaying();
    parkBlocks();
    SnakeManager& sm = follower();
    const int d = sm.distanceBetweenBodyParts;
    auto& wagonTemplate = *eating().snakeBodyObj.get();
    sm.AddBodyParts(wagonTemplate, 4);
    sm.AddBodyParts(wagonTemplate, 8); // both copies carry the value written last
    swipe(100, 0);                     // right, along y = -3
    game->runSeconds(0.5);
    ASSERT_EQ(sm.snakeBody.size(), 3u);
    EXPECT_EQ(body(), (std::vector<int32_t>{2, 8, 8}));
    // each part stands exactly on the pose recorded i * d - 1 steps before the newest one, which is
    // the locomotive's pose before this step moved it: on a straight run i * d steps behind it
    const float step = sm.speed * 0.02f * 0.02f;
    for (size_t i = 1; i < sm.snakeBody.size(); ++i) {
        eng::Vec3 p = sm.snakeBody[i]->transform().position();
        EXPECT_EQ(p, sm.markerList[i * static_cast<size_t>(d) - 1].position);
        EXPECT_NEAR(locoPosition().x - p.x, step * static_cast<float>(i * static_cast<size_t>(d)), 1e-3);
        EXPECT_FLOAT_EQ(p.y, locoPosition().y);
    }
}

TEST_F(SceneTest, APartQueuedBehindAWagonWaitsUntilThePathIsLongEnough) {
    startPlaying();
    parkBlocks();
    SnakeManager& sm = follower();
    const size_t d = static_cast<size_t>(sm.distanceBetweenBodyParts);
    auto& wagonTemplate = *eating().snakeBodyObj.get();
    swipe(100, 0);
    sm.AddBodyParts(wagonTemplate, 4);
    sm.AddBodyParts(wagonTemplate, 16);
    size_t spawnedAt[3] = {0, 0, 0};
    for (int i = 0; i < 120 && sm.snakeBody.size() < 3; ++i) {
        game->frame();
        spawnedAt[sm.snakeBody.size() - 1] =
            spawnedAt[sm.snakeBody.size() - 1] ? spawnedAt[sm.snakeBody.size() - 1] : sm.markerList.size();
    }
    ASSERT_EQ(sm.snakeBody.size(), 3u);
    // the second wagon needs pose 2d - 1, so at least 2d poses on record; at most one part per step
    EXPECT_GE(spawnedAt[2], 2 * d);
    EXPECT_GT(spawnedAt[2], spawnedAt[1]);
}

TEST_F(SceneTest, LeavingTheBoardLosesOnceAndRestartsThreeAndAThirdSecondsLater) {
    startPlaying(7);
    parkBlocks();
    swipe(0, 100); // up and off the top
    ASSERT_TRUE(game->runUntil([&] { return logCount("LOSE!") > 0; }, 5));
    const int64_t lost = frameOf("log", "text", "LOSE!");
    EXPECT_NEAR(locoPosition().y, gm().limitY - 0.5f, 0.12f);
    game->runSeconds(3.5);
    EXPECT_EQ(soundCount("crash"), 1);
    EXPECT_EQ(hapticCount("Failure"), 1);
    EXPECT_EQ(game->trace().count("analytics", "status", "Fail"), 1);
    EXPECT_EQ(frameOf("analytics", "status", "Fail"), lost);
    EXPECT_EQ(logCount("LOSE!"), 1);
    EXPECT_EQ(soundCount("lose"), 1);
    // the loss screen 0.3 s after, the reload 3 s after that
    const int64_t restart = frameOf("log", "text", "RESTART!");
    const int64_t reload = frameOf("scene", "name", "Game", lost);
    EXPECT_EQ(frameOf("sound", "clip", "lose") - lost, 18);
    EXPECT_EQ(restart - lost, 198);
    EXPECT_EQ(reload, restart + 1);
    EXPECT_EQ(label(gm().levelText), "LEVEL 7");
    EXPECT_EQ(stored("LEVEL"), 7);
    EXPECT_EQ(game->trace().texts("analytics", "name").back(), "7");
}

TEST_F(SceneTest, TheLossScreenShowsAfterTheCrashAndTheTrainStops) {
    startPlaying();
    parkBlocks();
    swipe(-100, 0);
    ASSERT_TRUE(game->runUntil([&] { return gm().gameState == GameManager::GameState::Paused; }, 5));
    EXPECT_FALSE(gm().canvasGame->activeSelf());
    EXPECT_FALSE(gm().canvasLose->activeSelf());
    EXPECT_EQ(locomotive().getComponent<Plinthar::VQTrain>()->thisAnimator->currentState(),
              scene::anim::kCrash);
    game->runSeconds(0.25);
    EXPECT_FALSE(gm().canvasLose->activeSelf());
    game->runSeconds(0.1);
    EXPECT_TRUE(gm().canvasLose->activeSelf());
    eng::Vec3 stopped = locoPosition();
    game->runSeconds(1);
    EXPECT_EQ(locoPosition(), stopped);
    EXPECT_TRUE(gm().matchEnded);
}

TEST_F(SceneTest, TheShiftRequestOnlyWritesItsTwoLinesFromKeyAndButton) {
    startPlaying();
    parkBlocks();
    game->key("R");
    gm().shiftButton->Click();
    game->frame();
    std::vector<std::string> shift;
    for (const auto& l : logs()) {
        if (l.find("SHIFT") != std::string::npos) {
            shift.push_back(l);
        }
    }
    EXPECT_EQ(shift, (std::vector<std::string>{"ATTEMPTING TO SHIFT", "NOT POSSIBLE TO SHIFT SNWNW!",
                                               "ATTEMPTING TO SHIFT", "NOT POSSIBLE TO SHIFT SNWNW!"}));
    EXPECT_EQ(soundCount("shift"), 0);
    EXPECT_EQ(hapticCount("LightImpact"), 0);
    EXPECT_EQ(gm().shiftButton->gameObject().getComponent<eng::Animator>()->playCount(scene::anim::kClick),
              0);
}

TEST_F(SceneTest, APointerHeldFromBeforeAReloadIsNoSwipe) {
    startPlaying();
    parkBlocks();
    game->press({540, 960});
    gm().RestartLevel();
    game->runFrames(4); // the new scene, with the pointer still held
    game->drag({900, 400});
    game->drag({100, 1800});
    EXPECT_EQ(follower().currentDirection, D::Idle);
    EXPECT_EQ(logCount("GO Right") + logCount("GO Left") + logCount("GO Up") + logCount("GO Down"), 0);
    game->release({100, 1800});
    swipe(0, 100); // a fresh press works as usual
    EXPECT_EQ(follower().currentDirection, D::Up);
}

TEST_F(SceneTest, WhileAScreenIsOpenTheTrainStandsStillAndSwipesAreNotRead) {
    startPlaying();
    parkBlocks();
    swipe(0, 100);
    game->runSeconds(0.3);
    for (const char* screen : {"SettingsCanvas", "LevelSelectorCanvas", "RateCanvas"}) {
        SCOPED_TRACE(screen);
        eng::GameObject* s = findObject(game->engine(), screen);
        ASSERT_NE(s, nullptr);
        s->setActive(true);
        game->frame();
        const eng::Vec3 at = locoPosition();
        const size_t poses = follower().markerList.size();
        const double clock = game->engine().time().time;
        // a drag near the screen's left edge, on no button of any screen (a press and release on a
        // button would use it)
        game->swipe({100, 960}, {100, 0});
        game->runSeconds(1);
        EXPECT_EQ(follower().currentDirection, D::Up) << "the swipe was not read";
        EXPECT_EQ(locoPosition(), at) << "the locomotive stood still";
        EXPECT_EQ(follower().markerList.size(), poses);
        EXPECT_EQ(game->engine().time().timeScale, 0.0f);
        EXPECT_EQ(game->engine().time().time, clock) << "the level clock stood still";
        s->setActive(false);
        game->runSeconds(0.2);
        EXPECT_GT(locoPosition().y, at.y + 0.5f) << "it drove on up when the screen closed";
        EXPECT_NEAR(locoPosition().x, at.x, 1e-4);
    }
}

TEST_F(SceneTest, PAndThePauseKeyPauseTheLevelAndATapResumesIt) {
    startPlaying();
    parkBlocks();
    swipe(0, 100);
    game->runSeconds(0.3);
    eng::GameObject& paused = *findObject(game->engine(), "PauseCanvas");
    auto screens = [&] {
        return app::stateJson(game->engine());
    };
    game->key("P");
    EXPECT_TRUE(paused.activeSelf());
    EXPECT_NE(screens().find("\"paused\""), std::string::npos);
    const eng::Vec3 at = locoPosition();
    game->runSeconds(2);
    EXPECT_EQ(locoPosition(), at);
    game->key("P"); // P again resumes
    EXPECT_FALSE(paused.activeSelf());
    game->key("Pause"); // the window sends it when it comes back from the background
    EXPECT_TRUE(paused.activeSelf());
    game->key("Pause"); // it only ever pauses
    EXPECT_TRUE(paused.activeSelf());
    tap({100, 300}); // a tap anywhere resumes
    EXPECT_FALSE(paused.activeSelf());
    game->runSeconds(0.3);
    EXPECT_GT(locoPosition().y, at.y + 1);
    EXPECT_EQ(follower().currentDirection, D::Up) << "the tap was no swipe";
}

namespace {
// Steers a square about four units wide, turning every 0.7 s; when the train is lost it starts again.
void playSquares(app::HeadlessGame& g, double seconds, const std::function<void()>& everySecond) {
    const eng::Vec2 drags[] = {{0, 100}, {100, 0}, {0, -100}, {-100, 0}};
    int turn = 0;
    double nextTurn = 1.0;
    double nextCheck = 1.0;
    while (g.seconds() < seconds) {
        if (g.seconds() >= nextTurn) {
            g.swipe({540, 960}, drags[turn % 4]);
            ++turn;
            nextTurn += 0.7;
        }
        g.frame();
        if (g.seconds() >= nextCheck) {
            everySecond();
            nextCheck += 1.0;
        }
    }
}
} // namespace

TEST_F(SceneTest, TenMinutesOfSteeringKeepThePathBoundedAndEveryValueOnTheLadder) {
    // a level whose blocks come onto the squares now and then (the coins of a win draw on the shared
    // random generator too, so which levels do is a matter of the draws before)
    startPlaying(5);
    size_t mostPoses = 0;
    size_t mostParts = 0;
    int checks = 0;
    playSquares(*game, 600, [&] {
        SnakeManager& sm = follower();
        mostPoses = std::max(mostPoses, sm.markerList.size());
        mostParts = std::max(mostParts, sm.snakeBody.size() + sm.partsToSpawn.size());
        for (int32_t v : body()) {
            ASSERT_TRUE(kLadder.count(v)) << v;
        }
        for (auto* f : blocks()) {
            ASSERT_TRUE(kLadder.count(f->gameObject().getComponent<Plinthar::VQBlock>()->value));
        }
        ++checks;
    });
    EXPECT_GE(checks, 590);
    const size_t d = static_cast<size_t>(follower().distanceBetweenBodyParts);
    EXPECT_LE(mostPoses, d * (mostParts + 1) + 1);
    EXPECT_LT(follower().markerList.capacity(), 4096u);
    // the squares do end a level, and the next one loads (this seed's draws give a win)
    EXPECT_GE(game->trace().count("scene", "name", "Game"), 2);
}

TEST_F(SceneTest, TheSameSeedAndInputGiveTheSameTraceFrameForFrame) {
    auto run = [&](uint64_t seed) {
        game.reset();
        std::filesystem::remove(dir_ / "prefs.json");
        app::GameConfig config;
        config.seed = seed;
        start({{"LEVEL", 4}, {"LEVELINDEX", 3}}, config);
        playSquares(*game, 60, [] {});
        std::string all;
        for (const auto& e : game->trace().events()) {
            all += eng::Trace::toJsonLine(e) + "\n";
        }
        return all;
    };
    std::string first = run(42);
    std::string second = run(42);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, run(43));
}

// A wagon rides on the path the locomotive leaves; should the locomotive go, the first wagon leads
// and is driven in its place.
TEST_F(SceneTest, WithTheLocomotiveGoneTheFirstWagonLeadsAndDrivesOn) {
    startPlaying();
    parkBlocksAway();
    swipe(0, 100);
    grow({4, 8});
    eng::GameObject* first = follower().snakeBody.at(1).get();
    game->engine().Destroy(locomotive());
    game->runFrames(3);
    ASSERT_EQ(follower().snakeBody.front().get(), first);
    const eng::Vec3 at = first->transform().position();
    game->runSeconds(0.3);
    EXPECT_GT(first->transform().position().y, at.y + 1) << "the new lead drives on up";
}
