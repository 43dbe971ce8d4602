// Number blocks, eating and merging, and the win played headless through the real scene: the blocks'
// lifetime cycle and places, their values, new wagons and tail merges, the cascade toward the
// locomotive, running into the train, the win sequence and the drive to the station, and a long game
// of a simple scripted player.

#include "scene_fixture.h"

#include <cmath>
#include <set>

#include "game/board/Obstacle.h"
#include "game/board/VQThemeManager.h"
#include "game/flow/Numbers2048.h"
#include "game/scene/anim_states.h"
#include "game/train/EatStat.h"
#include "platform/animator.h"
#include "platform/render.h"

using Plinthar::FoodManager;
using Plinthar::GameManager;
using Plinthar::VQBlock;
using Plinthar::VQWagon;
using D = Plinthar::SnakeManager::Direction;

namespace {

const char* nameOf(D d) {
    return Plinthar::SnakeManager::directionName(d);
}

float apart(eng::Vec3 a, eng::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

class BoardSceneTest : public SceneTest {
protected:
    static VQBlock& numberOf(FoodManager& f) { return *f.gameObject().getComponent<VQBlock>(); }
    static int spawns(FoodManager& f) { return f.thisAnimatior->playCount(scene::anim::kSpawn); }
    static int despawns(FoodManager& f) { return f.thisAnimatior->playCount(scene::anim::kDespawn); }
    static eng::Vec2 placeOf(FoodManager& f) {
        eng::Vec3 p = f.transform().position();
        return {p.x, p.y};
    }
    eng::GameObject& wagonTemplate() { return *eating().snakeBodyObj.get(); }
    VQWagon& part(size_t i) { return *follower().snakeBody.at(i)->getComponent<VQWagon>(); }
    Plinthar::VQTrain& train() { return *locomotive().getComponent<Plinthar::VQTrain>(); }
    // Sets the wagons' values directly, front to tail, as a body grown that way would hold them; no
    // merge check or win test runs for them.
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
    // every candidate place can be reached without leaving the board, and none is so near the
    // locomotive's start that a block there would feed the train before it moves
    const eng::Vec3 start = locoPosition();
    for (const auto* list : lists) {
        for (eng::Vec2 p : *list) {
            EXPECT_LE(std::fabs(p.x), gm().limitX - 0.5f) << p.x << "," << p.y;
            EXPECT_LE(std::fabs(p.y), gm().limitY - 0.5f) << p.x << "," << p.y;
            EXPECT_GE(apart(start, {p.x, p.y, 0}), 2.0f) << p.x << "," << p.y;
        }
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
    EXPECT_EQ(soundCount("grow") + soundCount("merge"), 0); // the standing train ate nothing
    for (const Seen& s : seen) {
        EXPECT_EQ(s.spawns, 8); // the level start and seven cycles of 8.3 s
        EXPECT_EQ(s.despawns, 7);
    }
}

TEST_F(BoardSceneTest, BlocksCountDownFromTheSceneLoadEvenWhenTheLevelNeverStarts) {
    // The drive to the station is under way from the first frame, so the train is held and never
    // moves: the controller never starts the level, and the blocks were never placed.
    std::ofstream(dir_ / "prefs.json")
        << eng::Prefs::toJson(std::map<std::string, int32_t>{{"LEVEL", 3}, {"LEVELINDEX", 2}});
    app::GameConfig config;
    config.dataDir = dir_;
    game = std::make_unique<app::HeadlessGame>(config);
    game->frame();
    gm().DropPassengers = true;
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

TEST_F(BoardSceneTest, AnOpenScreenStopsTheBlocksLifetimesAndClosingItGoesOnWhereTheyWere) {
    startPlaying(3);
    FoodManager& f = blockAt(0);
    f.timeLeftDespawn = 1.0f;
    gm().settingsCanvas->setActive(true);
    game->runSeconds(4);
    EXPECT_EQ(despawns(f), 0) << "its lifetime stood still behind the screen";
    EXPECT_NEAR(f.timeLeftDespawn, 1.0f, 1e-6);
    gm().settingsCanvas->setActive(false);
    game->runSeconds(1.1);
    EXPECT_EQ(despawns(f), 1);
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

TEST_F(BoardSceneTest, EveryNumberIsWrittenInBlackOrWhiteWhicheverReadsOnWhatItStandsOn) {
    using Plinthar::textColorOn;
    startPlaying(9); // target 64
    parkBlocks();
    steer(D::Up);
    grow({8});
    auto bodyColour = [](VQWagon& w) {
        return w.thisRenderer->sharedMaterial->color;
    };
    // as the level shows them: the locomotive's number and plate, a wagon, the blocks and the target
    EXPECT_EQ(train().textNum->color, textColorOn(bodyColour(part(0))));
    EXPECT_EQ(part(0).valueText->color, textColorOn(bodyColour(part(0))));
    EXPECT_EQ(part(1).valueText->color, textColorOn(bodyColour(part(1))));
    for (FoodManager* f : blocks()) {
        VQBlock& b = numberOf(*f);
        const auto* token = b.transform().find("Block/Base/train")->getComponent<eng::MeshRenderer>();
        ASSERT_TRUE(token->sharedMaterial) << "the block has no value yet";
        EXPECT_EQ(b.textNum->color, textColorOn(token->sharedMaterial->color));
    }
    EXPECT_EQ(gm().levelTargetText->color, textColorOn(gm().levelTargetIcon->color));

    // and for every value of the ladder, light and dark alike
    std::set<float> shades; // 0 for black, 1 for white
    for (int32_t v : kLadder) {
        SCOPED_TRACE(v);
        gm().levelTarget = 1 << 20; // no value wins here
        part(1).UpdateValue(v);
        train().UpdateValue(v);
        const eng::Color number = part(1).valueText->color;
        EXPECT_EQ(number, textColorOn(bodyColour(part(1))));
        EXPECT_EQ(train().textNum->color, number);
        gm().SetLevelTarget(v);
        EXPECT_EQ(gm().levelTargetText->color, number);
        shades.insert(number.r);
    }
    EXPECT_EQ(shades, (std::set<float>{0, 1}));
}

TEST_F(BoardSceneTest, EatingQueuesANewWagonOrRaisesAnEqualTail) {
    startPlaying(9); // target 64
    parkBlocks();
    steer(D::Up); // up the middle of the board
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
    EXPECT_EQ(part(2).thisAnimator->playCount(scene::anim::kMerge), 1);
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
        steer(D::Up);
        while (follower().snakeBody.size() < c.wagons.size() + 1) {
            grow({2});
        }
        setWagonValues(c.wagons);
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
        steer(D::Up);
        grow({2, 4, 8});
        game->runSeconds(0.2);
        // a U-turn: right and at once down again, beside the wagons coming up
        steer(D::Right);
        steer(D::Down);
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
            contacts.StartRoutine(gm().Lose(Plinthar::GameManager::LossCause::Obstacle));
        } else {
            contacts.StartRoutine(gm().Lose(Plinthar::GameManager::LossCause::Obstacle));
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
    steer(D::Up);
    grow({8});
    ASSERT_EQ(game->engine().FindObjectsOfType<Obstacle>().size(), 2u); // there, if unseen, at level 3
    eatAhead(8);                                                        // the tail becomes 16
    const int64_t won = frame();
    ASSERT_EQ(logCount("WIN!"), 1);
    EXPECT_EQ(gm().gameState, GameManager::GameState::Paused);
    EXPECT_FALSE(gm().canvasGame->activeSelf());
    EXPECT_TRUE(gm().winEffect->activeSelf());
    for (FoodManager* f : game->engine().FindObjectsOfType<FoodManager>()) {
        ADD_FAILURE() << "block " << f->index << " still shown";
    }
    for (Obstacle* o : game->engine().FindObjectsOfType<Obstacle>()) {
        ADD_FAILURE() << "obstacle " << o->index << " still there"; // out of the way to the station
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
        } else if (e.kind == "sound" && e.field("clip").starts_with("collect")) {
            continue; // the coins' arrivals, during the drive: a test of their own looks at them
        } else if (e.kind == "haptic" || e.kind == "sound" || e.kind == "scene") {
            seen.push_back(e.kind + " " +
                           e.field(e.kind == "haptic"  ? "type"
                                   : e.kind == "sound" ? "clip"
                                                       : "name"));
        }
    }
    std::vector<std::string> head(seen.begin(),
                                  seen.begin() + std::min<std::ptrdiff_t>(std::ssize(seen), 11));
    EXPECT_EQ(head, (std::vector<std::string>{"sound merge", "Complete 3", "WIN!", "haptic Success",
                                              "sound clear-row-1", "Start Dropping", "Move Left", "MoveStop",
                                              "Stop Dropping", "sound win", "scene Game"}));

    // the turn as the locomotive (radius 0.3) reaches the band above the board (from y 10.8), the stop
    // as it reaches the stop at the station's left end (up to x -8.7), each within the steps that got
    // it there (a contact is seen in the step after the one that made it); then it stands
    const float step = follower().speed * 0.02f * 0.02f;
    EXPECT_GE(turnedAt.y, 10.5f - 0.01f);
    EXPECT_LE(turnedAt.y, 10.5f + 2 * step + 0.01f);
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

TEST_F(BoardSceneTest, TheWinDriveEndsFromEveryHeadingInEveryQuarterOfTheBoard) {
    struct Case {
        D heading;
        eng::Vec2 win;            // where the locomotive is when it eats the block that wins
        bool pastTheLine = false; // the meal comes in the step that takes it off the board
    };
    std::vector<Case> cases;
    for (D h : {D::Up, D::Down, D::Left, D::Right}) {
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                cases.push_back({h, {sx * 2.5f, sy * 4.5f}});
            }
        }
    }
    // heading off the board, eating in the step that crosses the line: that step's meal wins before the
    // frame's check of the edge loses, and the drive starts as far out as a win can be
    const float edgeX = 4.64f, edgeY = 7.14f;
    for (float s : {-1.0f, 1.0f}) {
        cases.push_back({D::Up, {s * 4, edgeY}, true});
        cases.push_back({D::Down, {s * 4, -edgeY}, true});
        cases.push_back({D::Left, {-edgeX, s * 6.5f}, true});
        cases.push_back({D::Right, {edgeX, s * 6.5f}, true});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "heading " << nameOf(c.heading) << ", winning at " << c.win.x << "," << c.win.y);
        game.reset();
        startPlaying(3); // target 16
        parkBlocksAway();
        const eng::Vec2 u = unit(c.heading);
        // start 1.6 units before the place, heading for it, with a wagon of 8 and a block of 8 ahead
        locomotive().transform().setPosition({c.win.x - 1.6f * u.x, c.win.y - 1.6f * u.y, 0});
        follower().markerList.clear();
        steer(c.heading);
        grow({8});
        // the block's edge 0.45 and the locomotive's radius 0.3 touch 0.75 apart; the contact is
        // reported after the step that follows, so the centres are about 0.55 apart at the meal
        feed(0, {c.win.x + 0.55f * u.x, c.win.y + 0.55f * u.y}, 8);
        ASSERT_TRUE(game->runUntil([&] { return logCount("WIN!") + logCount("LOSE!") > 0; }, 2));
        ASSERT_EQ(logCount("WIN!"), 1);
        const eng::Vec3 wonAt = locoPosition();
        if (c.pastTheLine) {
            EXPECT_TRUE(std::fabs(wonAt.x) > gm().limitX - 0.5f || std::fabs(wonAt.y) > gm().limitY - 0.5f);
        }
        EXPECT_NEAR(wonAt.x, c.win.x, 0.13f);
        EXPECT_NEAR(wonAt.y, c.win.y, 0.13f);
        const int64_t loadsBefore = sceneLoads();
        ASSERT_TRUE(game->runUntil([&] { return sceneLoads() > loadsBefore; }, 15))
            << "the drive did not end";
        EXPECT_EQ(logCount("LOSE!"), 0);
        EXPECT_EQ(logCount("Move Left"), 1);
        EXPECT_EQ(logCount("MoveStop"), 1);
        EXPECT_EQ(logCount("Stop Dropping"), 1);
        EXPECT_EQ(stored("LEVEL"), 4);
    }
}

TEST_F(BoardSceneTest, TheWinDriveOfALongTrainEnds) {
    struct Case {
        const char* name;
        float rowStep; // rows of the zigzag, this far apart
        bool onAVerticalLeg;
        bool crossesItself; // the drive up runs through the train's own rows (which loses nothing)
    };
    const Case cases[] = {
        {"heading down beside its own rows", -2, true, true},
        {"heading up beside its own rows", 2, true, false},
        {"heading along a row", -2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.reset();
        startPlaying(3);
        parkBlocksAway();
        // a zigzag over the whole board, rows two units apart, from a top or a bottom corner
        float row = c.rowStep < 0 ? 6 : -6;
        locomotive().transform().setPosition({-3.5f, row, 0});
        follower().markerList.clear();
        steer(D::Right);
        for (int i = 0; i < 11; ++i) {
            follower().AddBodyParts(wagonTemplate(), 2);
        }
        D lastAlongRow = D::Right;
        const D across = c.rowStep < 0 ? D::Down : D::Up;
        bool ready = false;
        for (int i = 0; i < 60 * 20 && !ready; ++i) {
            const D d = follower().currentDirection;
            const eng::Vec3 p = locoPosition();
            const bool complete = follower().snakeBody.size() == 12;
            if ((d == D::Right && p.x >= 3.5f) || (d == D::Left && p.x <= -3.5f)) {
                lastAlongRow = d;
                steer(across);
                row += c.rowStep;
                ready = complete && c.onAVerticalLeg;
            } else if (d == across && (c.rowStep < 0 ? p.y <= row : p.y >= row)) {
                const D back = lastAlongRow == D::Right ? D::Left : D::Right;
                steer(back);
            } else {
                ready =
                    complete && !c.onAVerticalLeg && (d == D::Left || d == D::Right) && std::fabs(p.x) < 1;
                if (!ready) {
                    game->frame();
                }
            }
            ASSERT_EQ(logCount("LOSE!"), 0);
        }
        ASSERT_TRUE(ready);
        std::vector<int32_t> values(11, 2);
        values.back() = 8;
        setWagonValues(values);
        eatAhead(8, 0.8f);
        ASSERT_EQ(logCount("WIN!"), 1);
        EXPECT_EQ(follower().snakeBody.size(), 12u);
        const int64_t loadsBefore = sceneLoads();
        float closest = 100;
        ASSERT_TRUE(game->runUntil(
            [&] {
                if (sceneLoads() > loadsBefore) {
                    return true;
                }
                for (size_t k = 2; k < follower().snakeBody.size(); ++k) {
                    closest = std::min(closest, apart(locoPosition(), part(k).transform().position()));
                }
                return false;
            },
            20))
            << "the drive did not end";
        if (c.crossesItself) {
            EXPECT_LT(closest, 0.55f) << "the drive was meant to run into the train's own wagons";
        }
        EXPECT_EQ(logCount("LOSE!"), 0);
        EXPECT_EQ(soundCount("crash"), 0);
        EXPECT_EQ(logCount("MoveStop"), 1);
        EXPECT_EQ(stored("LEVEL"), 4);
    }
}

// ---------------------------------------------------------------- one block, one meal; stale merges

TEST_F(BoardSceneTest, OneBlockFeedsTheTrainOnceWhicheverContactHandlerRunsFirst) {
    for (bool blockFirst : {true, false}) {
        SCOPED_TRACE(blockFirst ? "the block's handler first" : "the locomotive's handler first");
        game.reset();
        startPlaying(3);
        parkBlocksAway();
        FoodManager& f = blockAt(0);
        auto& blockCollider = *f.gameObject().getComponent<eng::BoxCollider2D>();
        auto& locoCollider = *locomotive().getComponent<eng::CircleCollider2D>();
        auto& contacts = *locomotive().getComponent<Plinthar::EatStat>();
        // one contact seen by both handlers, then the same again as from a second collider
        for (int i = 0; i < 2; ++i) {
            if (blockFirst) {
                f.onTrigger(locoCollider);
                contacts.onTrigger(blockCollider);
            } else {
                contacts.onTrigger(blockCollider);
                f.onTrigger(locoCollider);
            }
        }
        EXPECT_EQ(follower().partsToSpawn.size(), 1u);
        EXPECT_EQ(soundCount("grow"), 1);
        EXPECT_TRUE(f.eaten);
        game->frame();
        EXPECT_EQ(spawns(f), 2); // placed anew once
        EXPECT_FALSE(f.eaten);
    }
}

TEST_F(BoardSceneTest, ALocomotiveWithTwoCollidersOrStandingInTheBlockEatsItOnce) {
    struct Case {
        const char* name;
        bool secondCollider;
        bool standStill; // the block is put onto the standing locomotive and can go nowhere else
    };
    const Case cases[] = {
        {"a second collider", true, false},
        {"standing in the block", false, true},
        {"both", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.reset();
        startPlaying(9);
        parkBlocksAway();
        if (c.secondCollider) {
            auto& nose = locomotive().addComponent<eng::CircleCollider2D>();
            nose.radius = 0.2f;
            nose.offset = {0.25f, 0};
            nose.isTrigger = true;
        }
        FoodManager& f = blockAt(0);
        if (c.standStill) {
            const eng::Vec3 p = locoPosition();
            gm().food1Pos = {{p.x, p.y}};
            gm().prevPosFood1 = {p.x, p.y};
            feed(0, {p.x, p.y}, 4);
            f.timeLeftDespawn = 1; // and its lifetime cycle places it there again and again
        } else {
            steer(D::Up);
            game->runSeconds(0.2);
            eatAhead(4);
        }
        game->runSeconds(c.standStill ? 20 : 1);
        EXPECT_EQ(follower().snakeBody.size() + follower().partsToSpawn.size(), 2u);
        EXPECT_EQ(soundCount("grow"), 1);
        if (c.standStill) {
            EXPECT_GE(spawns(f), 3);
            EXPECT_EQ(logCount("LOSE!"), 0); // the wagon spawned onto it long before the five seconds
        }
    }
}

TEST_F(BoardSceneTest, AMergeCheckWhoseWagonIsGoneOrOnItsWayOutTouchesNothing) {
    struct Case {
        const char* name;
        float destroyDelay; // of the tail, right after the meal
    };
    for (const Case& c : {Case{"destroyed", 0}, Case{"waiting to be destroyed", 1}}) {
        SCOPED_TRACE(c.name);
        game.reset();
        startPlaying(9);
        parkBlocksAway();
        train().soundMerge = eng::makeClip("merge-of-the-cascade");
        steer(D::Up);
        grow({8, 4, 2});
        eatAhead(2); // the tail becomes 4; its check with the 4 in front is due in 0.3 s
        ASSERT_EQ(body(), (std::vector<int32_t>{2, 8, 4, 4}));
        const int heavy = hapticCount("HeavyImpact");
        game->engine().Destroy(*follower().snakeBody.back().get(), c.destroyDelay);
        game->runSeconds(1.5);
        EXPECT_EQ(body(), (std::vector<int32_t>{2, 8, 4}));
        EXPECT_EQ(part(2).thisAnimator->playCount(scene::anim::kMerge), 0);
        EXPECT_EQ(soundCount("merge-of-the-cascade"), 0);
        EXPECT_EQ(hapticCount("HeavyImpact"), heavy);
        EXPECT_EQ(gm().highestNum, 2); // nothing merged: the tail merge raises nothing
    }
}

// ---------------------------------------------------------------- a long game

namespace {
// A simple player: heads for the nearest block along the board's axes, turns away from an edge a unit
// before it, and never turns twice within ten frames (a tighter turn would run into its own wagons).
class ScriptedPlayer {
public:
    explicit ScriptedPlayer(app::HeadlessGame& g) : game_(g) {}

    // Plays one frame, or the three frames of a swipe.
    void play() {
        // looking every third frame is quick enough for the player and keeps the game quick to play
        if (++sinceTurn_ % 3 != 0) {
            game_.frame();
            return;
        }
        eng::Engine& e = game_.engine();
        GameManager* gm = GameManager::_instance.get();
        auto* sm = e.FindObjectOfType<Plinthar::SnakeManager>();
        if (gm == nullptr || sm == nullptr || sm->snakeBody.empty() || !sm->snakeBody.front() ||
            gm->gameState != GameManager::GameState::Started || sinceTurn_ < 10) {
            game_.frame();
            return;
        }
        const eng::Vec3 p = sm->snakeBody.front()->transform().position();
        const D d = sm->currentDirection;
        D want = d;
        if (d == D::Idle || offBoardAhead(p, d, *gm)) {
            want = awayFromEdges(p, d, *gm);
        } else if (const FoodManager* f = nearestBlock(e, p)) {
            const eng::Vec3 b = f->transform().position();
            const float dx = b.x - p.x, dy = b.y - p.y;
            const bool horizontal = d == D::Left || d == D::Right;
            const float along = horizontal ? (d == D::Right ? dx : -dx) : (d == D::Up ? dy : -dy);
            const float across = horizontal ? dy : dx;
            if (along < 0.3f && std::fabs(across) > 0.3f) { // passed it, or level with it: turn toward it
                want = horizontal ? (across > 0 ? D::Up : D::Down) : (across > 0 ? D::Right : D::Left);
            } else if (along < -0.3f) {
                want = awayFromEdges(p, d, *gm);
            }
            if (offBoardAhead(p, want, *gm)) {
                want = d;
            }
        }
        if (want == d) {
            game_.frame();
            return;
        }
        game_.swipe({540, 960}, swipeFor(want));
        sinceTurn_ = 0;
    }

private:
    static bool offBoardAhead(eng::Vec3 p, D d, const GameManager& gm) {
        const eng::Vec2 u = unit(d);
        return std::fabs(p.x + u.x) > gm.limitX - 1.6f || std::fabs(p.y + u.y) > gm.limitY - 1.6f;
    }
    // A turn across the heading, toward the middle of the board.
    static D awayFromEdges(eng::Vec3 p, D d, const GameManager& gm) {
        const bool horizontal = d == D::Left || d == D::Right;
        if (d == D::Idle) {
            return p.y < 0 ? D::Up : D::Down;
        }
        D toMiddle = horizontal ? (p.y < 0 ? D::Up : D::Down) : (p.x < 0 ? D::Right : D::Left);
        return offBoardAhead(p, toMiddle, gm) ? d : toMiddle;
    }
    static const FoodManager* nearestBlock(eng::Engine& e, eng::Vec3 p) {
        const FoodManager* best = nullptr;
        float bestDistance = 1e9f;
        for (const FoodManager* f : e.FindObjectsOfType<FoodManager>()) {
            const eng::Vec3 b = f->transform().position();
            const float dist = std::fabs(b.x - p.x) + std::fabs(b.y - p.y);
            if (!f->eaten && dist < bestDistance) {
                best = f;
                bestDistance = dist;
            }
        }
        return best;
    }

    app::HeadlessGame& game_;
    int sinceTurn_ = 0;
};
} // namespace

TEST_F(BoardSceneTest, HalfAnHourOfAScriptedPlayerKeepsEveryValueOnTheLadderAndEveryLevelEnds) {
    app::GameConfig config;
    config.seed = 20240611;
    start({{"LEVEL", 3}, {"LEVELINDEX", 2}}, config);
    ScriptedPlayer player(*game);
    int checks = 0;
    for (int64_t i = 0; game->seconds() < 30 * 60; ++i) {
        player.play();
        if (i % 6 != 0) {
            continue;
        }
        ++checks;
        GameManager& g = gm();
        for (int32_t v : body()) {
            ASSERT_TRUE(kLadder.count(v)) << "a train value off the ladder: " << v;
        }
        for (FoodManager* f : blocks()) {
            const int32_t v = numberOf(*f).value;
            ASSERT_TRUE(kLadder.count(v)) << "a block value off the ladder: " << v;
            if (g.gameState == GameManager::GameState::Started) {
                ASSERT_LT(v, g.levelTarget);
            }
        }
        ASSERT_TRUE(kLadder.count(g.highestNum));
    }
    EXPECT_GT(checks, 15000);

    // from the trace: every level ends once, in a win or a loss, and the next load follows in time
    int wins = 0, losses = 0;
    double loadedAt = 0, endedAt = -1, longestLevel = 0, longestEnd = 0;
    bool won = false;
    bool first = true;
    for (const auto& e : game->trace().events()) {
        if (e.kind == "scene") {
            if (!first) {
                ASSERT_GE(endedAt, 0) << "a reload at " << e.t << " s with no win or loss before it";
                const double end = e.t - endedAt;
                longestEnd = std::max(longestEnd, end);
                EXPECT_LE(end, won ? 10.0 : 3.4) << (won ? "win" : "loss") << " at " << endedAt << " s";
            }
            first = false;
            loadedAt = e.t;
            endedAt = -1;
        } else if (e.kind == "log" && (e.field("text") == "WIN!" || e.field("text") == "LOSE!")) {
            ASSERT_LT(endedAt, 0) << "a second end of one level at " << e.t << " s";
            won = e.field("text") == "WIN!";
            (won ? wins : losses)++;
            endedAt = e.t;
            longestLevel = std::max(longestLevel, e.t - loadedAt);
        }
    }
    const double now = game->seconds();
    longestLevel = std::max(longestLevel, endedAt < 0 ? now - loadedAt : 0.0);
    EXPECT_LE(longestLevel, 300.0) << "a level that never ends";
    RecordProperty("wins", wins);
    RecordProperty("losses", losses);
    std::printf("scripted player, 30 minutes: %d wins, %d losses, longest level %.1f s, longest end %.1f s, "
                "reached level %d\n",
                wins, losses, longestLevel, longestEnd, stored("LEVEL"));
    EXPECT_GT(wins, 0);
    EXPECT_GT(stored("LEVEL"), 3);
}

// ---------------------------------------------------------------- smaller rules around the end of a level

TEST_F(BoardSceneTest, EatingNeitherResetsTheLifetimeNorStopsADespawnUnderWay) {
    startPlaying(9);
    FoodManager& other = blockAt(1);
    other.transform().setPosition({20, -20, 0});
    other.timeLeftDespawn = 1000;
    FoodManager& f = blockAt(0); // counting down since the scene load
    const int64_t loaded = frameOf("scene", "name", "Game");
    auto putAhead = [&] { // the block ahead of the locomotive, its countdown left as it is
        eng::Vec3 p = locoPosition();
        f.transform().setPosition({p.x + heading().x, p.y + heading().y, 0});
    };
    game->runSeconds(3.5);
    steer(D::Up);
    putAhead();
    ASSERT_TRUE(game->runUntil([&] { return spawns(f) == 2; }, 1)); // eaten at about 3.8 s
    // the despawn still starts 5 s after the scene load
    ASSERT_TRUE(game->runUntil([&] { return despawns(f) == 1; }, 2));
    EXPECT_NEAR(static_cast<double>(frame() - loaded), 300, 1);
    // eaten while it despawns: placed at once, and again when the despawn ends
    steer(D::Right);
    putAhead();
    ASSERT_TRUE(game->runUntil([&] { return spawns(f) == 3; }, 1));
    EXPECT_TRUE(f.isDespawning);
    ASSERT_TRUE(game->runUntil([&] { return spawns(f) == 4; }, 3.3));
    EXPECT_NEAR(static_cast<double>(frame() - loaded), 300 + 199, 1);
    EXPECT_EQ(soundCount("grow") + soundCount("merge"), 2); // two meals, a new wagon or a tail merge each
}

TEST_F(BoardSceneTest, TheStationDoesNothingWhileTheLevelIsUnderWay) {
    startPlaying(3);
    parkBlocksAway();
    steer(D::Up);
    auto& contacts = *locomotive().getComponent<Plinthar::EatStat>();
    for (const char* name : {"StationTurn", "StationStop"}) {
        eng::GameObject* station = nullptr;
        for (eng::BoxCollider2D* b : game->engine().FindObjectsOfType<eng::BoxCollider2D>()) {
            if (b->gameObject().name() == name) {
                station = &b->gameObject();
                contacts.onTrigger(*b);
            }
        }
        ASSERT_NE(station, nullptr) << name;
    }
    EXPECT_EQ(logCount("Move Left"), 0);
    EXPECT_EQ(logCount("MoveStop"), 0);
    EXPECT_FLOAT_EQ(follower().rotateTarget, 90);
    EXPECT_FALSE(gm().DropPassengers);
}

TEST_F(BoardSceneTest, ACascadeThatReachesTheTargetWinsOnce) {
    startPlaying(3); // target 16
    parkBlocksAway();
    steer(D::Up);
    grow({8, 4});
    eatAhead(4); // the tail becomes 8; 0.3 s later the two 8s make 16
    EXPECT_EQ(logCount("WIN!"), 0);
    ASSERT_TRUE(game->runUntil([&] { return logCount("WIN!") == 1; }, 0.4));
    EXPECT_EQ(body(), (std::vector<int32_t>{2, 16}));
    EXPECT_EQ(gm().highestNum, 16);
    const int64_t loadsBefore = sceneLoads();
    ASSERT_TRUE(game->runUntil([&] { return sceneLoads() > loadsBefore; }, 15));
    EXPECT_EQ(logCount("WIN!"), 1);
    EXPECT_EQ(game->trace().count("analytics", "status", "Complete"), 1);
    EXPECT_EQ(stored("LEVEL"), 4);
}

// The catalogue sets such a start aside for the default 2, so the level is played, not won at the spawn.
TEST_F(BoardSceneTest, AStartingValueAtTheTargetFallsBackToTwoAndDoesNotWinTheLevel) {
    std::filesystem::path res = dir_ / "res";
    std::filesystem::create_directories(res / "LevelsData");
    std::ofstream(res / "LevelsData" / "LevelsData.json")
        << R"({"levelsData": [{"LevelIndex":"0","TrainSpawnLocationXY":"0,-3","TrainInitValue":"16",)"
        << R"("LevelTarget":"16","PickUpDistance":"0.7","RotateSpeed":"20"}]})";
    app::GameConfig config;
    config.resources = res;
    start({{"LEVEL", 3}, {"LEVELINDEX", 0}}, config);
    game->runSeconds(1);
    EXPECT_EQ(train().value, 2);
    EXPECT_EQ(
        logCount("Level catalogue: record 0: TrainInitValue '16' is not a ladder value below the target 16; "
                 "keeping 2"),
        1);
    EXPECT_EQ(logCount("WIN!"), 0);
    EXPECT_EQ(gm().gameState, GameManager::GameState::Started);
}
