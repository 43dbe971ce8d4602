// Number blocks, eating and merging, and the win played headless through the real scene: the blocks'
// lifetime cycle and places, their values, new wagons and tail merges, the cascade toward the
// locomotive, running into the train, the win sequence and the drive to the station, and a long game
// of a simple scripted player.

#include "scene_fixture.h"

#include <cmath>
#include <set>

#include "game/board/VQThemeManager.h"
#include "game/flow/Numbers2048.h"
#include "game/train/EatStat.h"
#include "platform/animator.h"
#include "platform/render.h"

using Plinthar::FoodManager;
using Plinthar::GameManager;
using Plinthar::VQBlock;
using Plinthar::VQWagon;
using D = Plinthar::SnakeManager::Direction;

namespace {

const std::set<int32_t> kLadder{2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048};

int64_t framesFor(double seconds) {
    return static_cast<int64_t>(seconds * 60 + 0.5);
}

eng::Vec2 unit(D d) {
    switch (d) {
    case D::Up:
        return {0, 1};
    case D::Down:
        return {0, -1};
    case D::Left:
        return {-1, 0};
    case D::Right:
        return {1, 0};
    case D::Idle:
        break;
    }
    return {0, 0};
}

// The swipe that turns the train to d.
eng::Vec2 swipeFor(D d) {
    eng::Vec2 u = unit(d);
    return {u.x * 100, u.y * 100};
}

float apart(eng::Vec3 a, eng::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

class BoardSceneTest : public SceneTest {
protected:
    FoodManager& blockAt(int index) {
        for (FoodManager* f : blocks()) {
            if (f->index == index) {
                return *f;
            }
        }
        ADD_FAILURE() << "no block with index " << index;
        return *blocks().front();
    }
    static VQBlock& numberOf(FoodManager& f) { return *f.gameObject().getComponent<VQBlock>(); }
    static int spawns(FoodManager& f) { return f.thisAnimatior->playCount("Spawn"); }
    static int despawns(FoodManager& f) { return f.thisAnimatior->playCount("Despawn"); }
    static eng::Vec2 placeOf(FoodManager& f) {
        eng::Vec3 p = f.transform().position();
        return {p.x, p.y};
    }
    eng::GameObject& wagonTemplate() { return *eating().snakeBodyObj.get(); }
    VQWagon& part(size_t i) { return *follower().snakeBody.at(i)->getComponent<VQWagon>(); }
    Plinthar::VQTrain& train() { return *locomotive().getComponent<Plinthar::VQTrain>(); }
    eng::Vec2 heading() { return unit(follower().currentDirection); }

    // Both blocks far off the board, where no drive of these tests passes, for good.
    void parkBlocksAway() {
        float x = -20;
        for (FoodManager* f : blocks()) {
            f->transform().setPosition({x, -20, 0});
            f->timeLeftDespawn = 10000;
            x += 40;
        }
    }
    // Queues one wagon per value, one at a time (a queued copy carries the value written last), and
    // drives on until each has spawned. The train must be moving.
    void grow(std::initializer_list<int32_t> values) {
        for (int32_t v : values) {
            const size_t want = follower().snakeBody.size() + 1;
            follower().AddBodyParts(wagonTemplate(), v);
            ASSERT_TRUE(game->runUntil([&] { return follower().snakeBody.size() == want; }, 2));
        }
    }
    // Puts block 0 this far ahead of the locomotive with this value and drives until it is eaten: the
    // block is placed anew in the frame of the contact, unless that meal won and the block is hidden.
    void eatAhead(int32_t value, float ahead = 1.0f) {
        eng::Vec3 p = locoPosition();
        eng::Vec2 h = heading();
        FoodManager& f = blockAt(0);
        const int before = spawns(f);
        feed(0, {p.x + h.x * ahead, p.y + h.y * ahead}, value);
        ASSERT_TRUE(game->runUntil([&] { return spawns(f) > before || f.eaten; }, 2))
            << "the block was not eaten";
    }
    // Sets the wagons' values directly, with no win test (the body follower's template does the same).
    void setWagonValues(const std::vector<int32_t>& values) {
        ASSERT_EQ(values.size() + 1, follower().snakeBody.size());
        for (size_t i = 0; i < values.size(); ++i) {
            part(i + 1).value = values[i];
        }
    }
    int64_t sceneLoads() const { return game->trace().count("scene", "name", "Game"); }
};

// ---------------------------------------------------------------- the blocks' cycle and places

TEST_F(BoardSceneTest, BlocksCycleFromTheSceneLoadBetweenTheirCandidatePlacesAlsoWhilePaused) {
    startPlaying(3);
    const std::vector<eng::Vec2>* lists[] = {&gm().food1Pos, &gm().food2Pos};
    struct Seen {
        int spawns = 0, despawns = 0;
        int64_t lastSpawn = -1, lastDespawn = -1;
        std::vector<eng::Vec2> places;
    };
    Seen seen[2];
    const int64_t loaded = frameOf("scene", "name", "Game");
    for (FoodManager* f : blocks()) {
        Seen& s = seen[f->index];
        s.spawns = spawns(*f);
        s.places.push_back(placeOf(*f));
        // the level start placed every block once; the countdown has run since the load, three frames
        ASSERT_EQ(s.spawns, 1);
        EXPECT_NEAR(f->timeLeftDespawn, 5 - 3.0f / 60, 1e-4);
    }
    bool pausedOnce = false;
    while (game->seconds() < 60) {
        game->frame();
        if (!pausedOnce && game->seconds() > 20) {
            gm().PauseGame(); // the cycle goes on regardless of the game state
            pausedOnce = true;
        }
        for (FoodManager* f : blocks()) {
            Seen& s = seen[f->index];
            SCOPED_TRACE(::testing::Message() << "block " << f->index << " at frame " << frame());
            if (despawns(*f) > s.despawns) {
                s.despawns = despawns(*f);
                // lifetime 5 s: from the scene load the first time, from the last placement after that
                const int64_t from = s.lastSpawn < 0 ? loaded : s.lastSpawn;
                EXPECT_NEAR(static_cast<double>(frame() - from), 300, 1);
                s.lastDespawn = frame();
            }
            if (spawns(*f) > s.spawns) {
                s.spawns = spawns(*f);
                ASSERT_GE(s.lastDespawn, 0) << "placed with no despawn and nothing eaten";
                EXPECT_NEAR(static_cast<double>(frame() - s.lastDespawn), 199,
                            1); // 3.3 s, then the next frame
                s.lastSpawn = frame();
                eng::Vec2 p = placeOf(*f);
                const auto& list = *lists[f->index];
                EXPECT_NE(std::find(list.begin(), list.end(), p), list.end()) << p.x << "," << p.y;
                EXPECT_FALSE(p == s.places.back()) << "the same place twice in a row";
                s.places.push_back(p);
                EXPECT_FALSE(f->eaten);
            }
        }
    }
    EXPECT_EQ(gm().gameState, GameManager::GameState::Paused);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.spawns, 8); // the level start and seven cycles of 8.3 s
        EXPECT_EQ(s.despawns, 7);
    }
}

TEST_F(BoardSceneTest, BlocksCountDownFromTheSceneLoadEvenWhenTheLevelNeverStarts) {
    // The settings screen is open from the first frame: the train never moves, so the controller never
    // starts the level, and the blocks were never placed.
    std::ofstream(dir_ / "prefs.json")
        << eng::Prefs::toJson(std::map<std::string, int32_t>{{"LEVEL", 3}, {"LEVELINDEX", 2}});
    app::GameConfig config;
    config.dataDir = dir_;
    game = std::make_unique<app::HeadlessGame>(config);
    game->frame();
    gm().settingsCanvas->setActive(true);
    FoodManager& f = blockAt(0);
    const eng::Vec2 scenePlace = placeOf(f);
    game->runSeconds(5.1);
    EXPECT_EQ(game->trace().count("analytics", "status", "Start"), 0);
    EXPECT_EQ(spawns(f), 0);
    EXPECT_EQ(despawns(f), 1);
    game->runSeconds(3.3);
    EXPECT_EQ(spawns(f), 1);
    EXPECT_FALSE(placeOf(f) == scenePlace);
    EXPECT_NE(std::find(gm().food1Pos.begin(), gm().food1Pos.end(), placeOf(f)), gm().food1Pos.end());
}

TEST_F(BoardSceneTest, EveryPlacementReadsTheStoredLevelAgain) {
    startPlaying(3);
    FoodManager& first = blockAt(0);
    FoodManager& second = blockAt(1);
    const eng::Vec2 secondPlace = placeOf(second);
    // stored level 1 from now on: the first block goes to the tutorial's point, the other stays put
    game->engine().prefs().SetInt("LEVEL", 1);
    first.eaten = true;
    second.eaten = true;
    numberOf(second).value = 3; // not a ladder value: shows that a value was drawn
    game->frame();
    EXPECT_EQ(first.transform().position(), (eng::Vec3{0, 5, 0}));
    EXPECT_EQ(first.onboardingCollectedCount(), 1);
    EXPECT_TRUE(placeOf(second) == secondPlace);
    EXPECT_EQ(spawns(second), 2);
    EXPECT_TRUE(kLadder.count(numberOf(second).value));
    EXPECT_FALSE(second.eaten);
    // and back to level 3: the candidate lists again
    game->engine().prefs().SetInt("LEVEL", 3);
    first.eaten = true;
    second.eaten = true;
    game->frame();
    EXPECT_NE(std::find(gm().food1Pos.begin(), gm().food1Pos.end(), placeOf(first)), gm().food1Pos.end());
    EXPECT_NE(std::find(gm().food2Pos.begin(), gm().food2Pos.end(), placeOf(second)), gm().food2Pos.end());
    EXPECT_FALSE(placeOf(second) == secondPlace);
}

TEST_F(BoardSceneTest, APlacementWithNoOtherPlaceLeavesTheBlockWhereItIsAndFinishesTheRest) {
    struct Case {
        const char* name;
        std::vector<eng::Vec2> list;
        std::vector<eng::Vec2> expected; // the places of five placements in a row
    };
    const eng::Vec2 prev{2, 6};
    const eng::Vec2 other{-3, 5};
    const Case cases[] = {
        {"empty", {}, {prev, prev, prev, prev, prev}},
        {"only the previous place", {prev}, {prev, prev, prev, prev, prev}},
        {"the previous place twice", {prev, prev}, {prev, prev, prev, prev, prev}},
        {"one other place", {prev, other}, {other, prev, other, prev, other}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.reset();
        startPlaying(3);
        parkBlocks();
        FoodManager& f = blockAt(0);
        f.transform().setPosition({prev.x, prev.y, 0});
        gm().prevPosFood1 = prev;
        gm().food1Pos = c.list;
        for (eng::Vec2 want : c.expected) {
            const int before = spawns(f);
            numberOf(f).value = 3; // not a ladder value: shows that a value was drawn
            f.eaten = true;
            game->frame();
            EXPECT_TRUE(placeOf(f) == want) << placeOf(f).x << "," << placeOf(f).y;
            EXPECT_EQ(spawns(f), before + 1);
            EXPECT_TRUE(kLadder.count(numberOf(f).value));
            EXPECT_EQ(numberOf(f).textNum->text, std::to_string(numberOf(f).value));
            EXPECT_FALSE(f.eaten);
        }
    }
}

// ---------------------------------------------------------------- the blocks' values

TEST_F(BoardSceneTest, BlockValuesStayWithinOneStepOfTheHighestValueAndBelowTheTarget) {
    struct Case {
        int32_t highest, target;
        std::set<int32_t> values; // every value that can come, and all of them do
    };
    const Case cases[] = {
        {2, 16, {2, 4}},
        {2, 4, {2}},
        {4, 8, {2, 4}},
        {8, 64, {4, 8, 16}},
        {16, 32, {8, 16}},
        {2048, 2048, {1024, 2048}},
        {1024, 2048, {512, 1024}},
        {256, 2048, {128, 256, 512}},
    };
    startPlaying(3);
    parkBlocks();
    Numbers2048& ladder = *Numbers2048::_instance.get();
    VQBlock& block = numberOf(blockAt(1));
    eng::GameObject& shell = *block.transform().find("Block/Base/train");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "highest " << c.highest << ", target " << c.target);
        gm().highestNum = c.highest;
        gm().levelTarget = c.target;
        std::set<int32_t> seen;
        for (int i = 0; i < 200; ++i) {
            // the same draws, in this order, from a copy of the game's generator
            eng::Random replica = game->engine().random();
            int32_t low = ladder.GetPreviousNumber(c.highest, replica.range(0, 2));
            int32_t high = ladder.GetNextNumber(c.highest, replica.range(0, 2));
            if (high >= c.target) {
                high = ladder.GetPreviousNumber(c.highest, replica.range(0, 2));
            }
            auto rung = [&](int32_t v) {
                return static_cast<int>(std::find(ladder.numbers.begin(), ladder.numbers.end(), v) -
                                        ladder.numbers.begin());
            };
            const int32_t expected =
                ladder.numbers[static_cast<size_t>(replica.range(rung(low), rung(high) + 1))];

            block.SetValue();
            ASSERT_EQ(block.value, expected);
            seen.insert(block.value);
            EXPECT_EQ(block.textNum->text, std::to_string(block.value));
            EXPECT_EQ(shell.getComponent<eng::MeshRenderer>()->sharedMaterial,
                      Plinthar::VQThemeManager::_instance->GetMaterialFromValue(block.value));
        }
        EXPECT_EQ(seen, c.values);
    }
}

// ---------------------------------------------------------------- eating

TEST_F(BoardSceneTest, EatingQueuesANewWagonOrRaisesAnEqualTail) {
    startPlaying(9); // target 64
    parkBlocks();
    swipe(0, 100); // up the middle of the board
    ASSERT_EQ(train().value, 2);

    // the first block is always a new wagon, even one equal to the locomotive's value
    eatAhead(2);
    EXPECT_EQ(follower().partsToSpawn.size(), 1u);
    EXPECT_EQ(hapticCount("HeavyImpact"), 1);
    EXPECT_EQ(soundCount("grow"), 1);
    ASSERT_TRUE(game->runUntil([&] { return follower().snakeBody.size() == 2; }, 1));
    EXPECT_EQ(body(), (std::vector<int32_t>{2, 2}));

    // a different value: another wagon, with no pulse, and the highest value rises
    eatAhead(4);
    EXPECT_EQ(follower().partsToSpawn.size(), 1u);
    EXPECT_EQ(hapticCount("HeavyImpact"), 1);
    EXPECT_EQ(soundCount("grow"), 2);
    EXPECT_EQ(gm().highestNum, 4);
    ASSERT_TRUE(game->runUntil([&] { return follower().snakeBody.size() == 3; }, 1));

    // an equal value: the tail takes the next value at once, with the controller's merge clip, and the
    // highest value stays
    gm().soundMerge = eng::makeClip("merge-of-the-tail");
    eatAhead(4);
    EXPECT_EQ(body(), (std::vector<int32_t>{2, 2, 8}));
    EXPECT_TRUE(follower().partsToSpawn.empty());
    EXPECT_EQ(part(2).valueText->text, "8");
    EXPECT_EQ(part(2).thisAnimator->playCount("Merge"), 1);
    EXPECT_EQ(soundCount("merge-of-the-tail"), 1);
    EXPECT_EQ(soundCount("grow"), 2);
    EXPECT_EQ(hapticCount("HeavyImpact"), 1);
    EXPECT_EQ(gm().highestNum, 4);
    game->runSeconds(1); // 2 and 8 do not merge, nor does the locomotive
    EXPECT_EQ(body(), (std::vector<int32_t>{2, 2, 8}));
}

TEST_F(BoardSceneTest, TheCascadeMergesTowardTheLocomotiveOnePairEveryThreeTenthsOfASecond) {
    struct Case {
        const char* name;
        std::vector<int32_t> wagons;
        int32_t eat;
        std::vector<int32_t> after; // the body once the cascade is over
        int merges;                 // merges of the cascade, after the tail merge
        int32_t highest;
        int32_t target = 0; // 0: the level's own
    };
    const Case cases[] = {
        {"8 4 2 eat 2", {8, 4, 2}, 2, {2, 16}, 2, 16},
        {"4 8 4 eat 4", {4, 8, 4}, 4, {2, 4, 16}, 1, 16},
        {"2 eat 2", {2}, 2, {2, 4}, 0, 2},
        {"16 8 4 2 eat 2", {16, 8, 4, 2}, 2, {2, 32}, 3, 32},
        {"two 2048 side by side", {2048, 1024}, 1024, {2, 2048, 2048}, 0, 2, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.reset();
        startPlaying(9); // target 64
        parkBlocks();
        if (c.target != 0) {
            gm().levelTarget = c.target;
        }
        train().soundMerge = eng::makeClip("merge-of-the-cascade");
        swipe(0, 100);
        grow({2});
        std::vector<int32_t> values = c.wagons;
        while (follower().snakeBody.size() < values.size() + 1) {
            grow({2});
        }
        setWagonValues(values);
        const int heavyBefore = hapticCount("HeavyImpact");
        const int64_t eaten = frame() + 1;
        eatAhead(c.eat);
        game->runSeconds(0.3 * (c.merges + 2));
        EXPECT_EQ(body(), c.after);
        EXPECT_EQ(gm().highestNum, c.highest);
        EXPECT_EQ(hapticCount("HeavyImpact") - heavyBefore, c.merges);
        EXPECT_EQ(soundCount("merge"), 1); // the controller's clip, for the tail merge
        EXPECT_EQ(frameOf("sound", "clip", "merge"), frameOf("sound", "clip", "merge", eaten));
        std::vector<int64_t> at;
        for (const auto* e : game->trace().ofKind("sound")) {
            if (e->field("clip") == "merge-of-the-cascade") {
                at.push_back(e->frame);
            }
        }
        ASSERT_EQ(at.size(), static_cast<size_t>(c.merges));
        int64_t previous = frameOf("sound", "clip", "merge");
        for (int64_t f : at) {
            EXPECT_EQ(f - previous, 18) << "0.3 s between two checks";
            previous = f;
        }
        EXPECT_EQ(logCount("WIN!"), 0);
    }
}

// ---------------------------------------------------------------- running into the train

TEST_F(BoardSceneTest, RunningIntoAWagonLosesOnlyAfterFiveSecondsSinceTheSceneLoaded) {
    struct Case {
        double waitFirst; // seconds standing still before driving off
        bool loses;
    };
    for (const Case& c : {Case{0, false}, Case{4.5, true}}) {
        SCOPED_TRACE(::testing::Message() << "driving off after " << c.waitFirst << " s");
        game.reset();
        startPlaying(9);
        parkBlocksAway();
        game->runSeconds(c.waitFirst);
        swipe(0, 100);
        grow({2, 4, 8});
        game->runSeconds(0.2);
        // a U-turn: right and at once down again, beside the wagons coming up
        swipe(100, 0);
        swipe(0, -100);
        float closest = 100;
        const double turned = game->engine().time().timeSinceLevelLoad;
        for (int i = 0; i < 36 && logCount("LOSE!") == 0; ++i) {
            game->frame();
            for (size_t k = 1; k < follower().snakeBody.size(); ++k) {
                closest = std::min(closest, apart(locoPosition(), part(k).transform().position()));
            }
        }
        EXPECT_LT(closest, 0.55f) << "the locomotive touched no wagon";
        EXPECT_EQ(logCount("LOSE!"), c.loses ? 1 : 0);
        EXPECT_EQ(soundCount("crash"), c.loses ? 1 : 0);
        if (c.loses) {
            EXPECT_GT(turned, 5.0);
            EXPECT_EQ(gm().gameState, GameManager::GameState::Paused);
            eng::Vec3 p = locoPosition();
            EXPECT_LT(std::fabs(p.x), gm().limitX - 1); // nowhere near an edge: the wagon did it
            EXPECT_LT(std::fabs(p.y), gm().limitY - 1);
        } else {
            EXPECT_LT(game->engine().time().timeSinceLevelLoad, 5.0);
            EXPECT_EQ(gm().gameState, GameManager::GameState::Started);
        }
    }
}

// ---------------------------------------------------------------- the end of a level

TEST_F(BoardSceneTest, AWinAndALossInTheSameFrameRunOnlyTheFirst) {
    for (bool winFirst : {true, false}) {
        SCOPED_TRACE(winFirst ? "win first" : "loss first");
        game.reset();
        startPlaying(3);
        parkBlocksAway();
        game->runSeconds(0.5);
        VQWagon& own = *locomotive().getComponent<VQWagon>();
        auto& contacts = *locomotive().getComponent<Plinthar::EatStat>();
        if (winFirst) {
            own.StartRoutine(gm().Win());
            contacts.StartRoutine(gm().Lose());
        } else {
            contacts.StartRoutine(gm().Lose());
            own.StartRoutine(gm().Win());
        }
        const int64_t loadsBefore = sceneLoads();
        ASSERT_TRUE(game->runUntil([&] { return sceneLoads() > loadsBefore; }, 15));
        EXPECT_EQ(logCount("WIN!"), winFirst ? 1 : 0);
        EXPECT_EQ(logCount("LOSE!"), winFirst ? 0 : 1);
        EXPECT_EQ(game->trace().count("analytics", "status", "Complete"), winFirst ? 1 : 0);
        EXPECT_EQ(game->trace().count("analytics", "status", "Fail"), winFirst ? 0 : 1);
        EXPECT_EQ(logCount("Start Dropping"), winFirst ? 1 : 0);
        EXPECT_EQ(logCount("RESTART!"), winFirst ? 0 : 1);
        EXPECT_EQ(soundCount("win"), winFirst ? 1 : 0);
        EXPECT_EQ(soundCount("lose"), winFirst ? 0 : 1);
        EXPECT_EQ(stored("LEVEL"), winFirst ? 4 : 3);
    }
}

TEST_F(BoardSceneTest, ReachingTheTargetWinsOnceDrivesToTheStationAndLoadsTheNextLevel) {
    startPlaying(3); // target 16
    parkBlocksAway();
    swipe(0, 100);
    grow({8});
    eatAhead(8); // the tail becomes 16
    const int64_t won = frame();
    ASSERT_EQ(logCount("WIN!"), 1);
    EXPECT_EQ(gm().gameState, GameManager::GameState::Paused);
    EXPECT_FALSE(gm().canvasGame->activeSelf());
    EXPECT_TRUE(gm().winEffect->activeSelf());
    for (FoodManager* f : game->engine().FindObjectsOfType<FoodManager>()) {
        ADD_FAILURE() << "block " << f->index << " still shown";
    }
    eng::Vec3 turnedAt, stoppedAt, last;
    bool winScreenBeforeStop = false;
    const int64_t loadsBefore = sceneLoads();
    ASSERT_TRUE(game->runUntil(
        [&] {
            if (logCount("Move Left") == 1 && turnedAt == eng::Vec3{}) {
                turnedAt = locoPosition();
            }
            if (logCount("MoveStop") == 1 && stoppedAt == eng::Vec3{}) {
                stoppedAt = locoPosition();
            }
            winScreenBeforeStop =
                winScreenBeforeStop || (gm().canvasWin->activeSelf() && logCount("MoveStop") == 0);
            if (sceneLoads() > loadsBefore) {
                return true;
            }
            last = locoPosition();
            return false;
        },
        20));
    EXPECT_FALSE(winScreenBeforeStop);

    // the order of what happened from the win on
    std::vector<std::string> seen;
    for (const auto& e : game->trace().events()) {
        if (e.frame < won) {
            continue;
        }
        if (e.kind == "analytics") {
            seen.push_back(e.field("status") + " " + e.field("name"));
        } else if (e.kind == "log" && e.field("text").find("levelsData") == std::string::npos) {
            seen.push_back(e.field("text"));
        } else if (e.kind == "haptic" || e.kind == "sound" || e.kind == "scene") {
            seen.push_back(e.kind + " " +
                           e.field(e.kind == "haptic"  ? "type"
                                   : e.kind == "sound" ? "clip"
                                                       : "name"));
        }
    }
    std::vector<std::string> head(seen.begin(), seen.begin() + std::min<size_t>(seen.size(), 10));
    EXPECT_EQ(head, (std::vector<std::string>{"sound merge", "Complete 3", "WIN!", "haptic Success",
                                              "Start Dropping", "Move Left", "MoveStop", "Stop Dropping",
                                              "sound win", "scene Game"}));

    // the turn as the locomotive (radius 0.3) reaches the band above the board (from y 10.3), the stop
    // as it reaches the stop at the station's left end (up to x -8.7), each within the step that got it
    // there; then it stands
    const float step = follower().speed * 0.02f * 0.02f;
    EXPECT_GE(turnedAt.y, 10.0f - 0.01f);
    EXPECT_LE(turnedAt.y, 10.0f + step + 0.01f);
    EXPECT_LE(stoppedAt.x, -8.4f + 0.01f);
    EXPECT_GE(stoppedAt.x, -8.4f - step - 0.01f);
    EXPECT_NEAR(stoppedAt.y, turnedAt.y, step);
    EXPECT_EQ(last, stoppedAt);
    // "Start Dropping" 0.5 s after the win; the next level 2 s after the win screen
    EXPECT_NEAR(static_cast<double>(frameOf("log", "text", "Start Dropping") - won), 30, 1);
    EXPECT_EQ(frameOf("scene", "name", "Game", won) - frameOf("sound", "clip", "win"), 121);

    EXPECT_EQ(stored("LEVEL"), 4);
    EXPECT_EQ(stored("LEVELINDEX"), 3);
    game->runFrames(3);
    EXPECT_EQ(label(gm().levelText), "LEVEL 4");
    EXPECT_EQ(gm().gameState, GameManager::GameState::Started);
    EXPECT_EQ(game->trace().texts("analytics", "name").back(), "4");
    EXPECT_EQ(logCount("WIN!"), 1);
}
