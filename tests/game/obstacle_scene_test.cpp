// Obstacles played headless through the real scene: unseen and harmless up to stored level 4, seen
// and deadly from level 5, their places over many loads, lists shorter than two places, and where the
// scene puts them.

#include "scene_fixture.h"

#include <cmath>

#include "game/board/Obstacle.h"
#include "platform/render.h"

using Plinthar::GameManager;

namespace {

class ObstacleSceneTest : public SceneTest {
protected:
    Obstacle& obstacleAt(int index) {
        for (Obstacle* o : game->engine().FindObjectsOfType<Obstacle>()) {
            if (o->index == index) {
                return *o;
            }
        }
        ADD_FAILURE() << "no obstacle with index " << index;
        return *game->engine().FindObjectOfType<Obstacle>();
    }
    static eng::Vec2 placeOf(const Obstacle& o) { return o.transform().position().xy(); }
    const std::vector<eng::Vec2>& placesOf(int index) {
        return index == 0 ? gm().obstacle1Pos() : gm().obstacle2Pos();
    }
    int64_t sceneLoads() const { return game->trace().count("scene", "name", "Game"); }
};

float apart(eng::Vec2 a, eng::Vec2 b) {
    return (a - b).length();
}

} // namespace

TEST_F(ObstacleSceneTest, UpToLevelFourTheTrainDrivesThroughAnObstacleFromLevelFiveItCrashes) {
    struct Case {
        int32_t level;
        bool deadly;
    };
    for (const Case& c : {Case{4, false}, Case{5, true}}) {
        SCOPED_TRACE(::testing::Message() << "stored level " << c.level);
        game.reset();
        startPlaying(c.level);
        parkBlocksAway();
        Obstacle& o = obstacleAt(0);
        eng::GameObject* cube = o.transform().find("Base/Cube");
        ASSERT_NE(cube, nullptr);
        EXPECT_EQ(cube->getComponent<eng::MeshRenderer>()->enabled(), c.deadly);
        EXPECT_EQ(cube->getComponent<eng::BoxCollider>()->enabled(), c.deadly);
        EXPECT_EQ(o.gameObject().getComponent<eng::BoxCollider2D>()->enabled(), c.deadly);

        // the obstacle two units up the column the train drives
        o.transform().setPosition({0, -1, 0});
        steer(D::Up);
        ASSERT_TRUE(game->runUntil([&] { return locoPosition().y > 0.5f || logCount("LOSE!") > 0; }, 2));
        if (!c.deadly) {
            EXPECT_EQ(logCount("LOSE!"), 0);
            EXPECT_EQ(soundCount("crash"), 0);
            EXPECT_EQ(gm().gameState, GameManager::GameState::Started);
            continue;
        }
        const int64_t lost = frameOf("log", "text", "LOSE!");
        EXPECT_EQ(frameOf("sound", "clip", "crash"), lost);
        // the obstacle's face 0.45 and the locomotive's radius 0.3 touch 0.75 apart; the contact is
        // reported after the step that follows, so the centres are about 0.55 apart at the crash
        EXPECT_NEAR(locoPosition().y, -1 - 0.55f, 0.12f);
        EXPECT_EQ(game->trace().texts("analytics", "name").back(), "5");
        EXPECT_EQ(frameOf("analytics", "status", "Fail"), lost);
        ASSERT_TRUE(game->runUntil([&] { return sceneLoads() == 2; }, 4));
        EXPECT_EQ(frameOf("log", "text", "RESTART!") - lost, 198); // 0.3 s, then 3 s
        EXPECT_EQ(soundCount("crash"), 1);
        const int64_t reload = frameOf("scene", "name", "Game", lost);
        for (const auto* e : game->trace().ofKind("haptic")) {
            EXPECT_FALSE(e->frame >= lost && e->frame < reload) << "a pulse at frame " << e->frame;
        }
        game->runFrames(3);
        EXPECT_EQ(label(gm().levelText), "LEVEL 5");
    }
}

TEST_F(ObstacleSceneTest, EachObstacleTakesItsSecondPlaceInAboutSevenLoadsOfTwelve) {
    startPlaying(5);
    const int kLoads = 600;
    int second[2] = {0, 0};
    for (int load = 0; load < kLoads; ++load) {
        for (int index : {0, 1}) {
            const eng::Vec2 p = placeOf(obstacleAt(index));
            const auto& places = placesOf(index);
            ASSERT_EQ(places.size(), 2u);
            ASSERT_TRUE(p == places[0] || p == places[1]) << "index " << index << " at " << p.x << "," << p.y;
            second[index] += p == places[1] ? 1 : 0;
        }
        gm().RestartLevel();
        game->runFrames(3);
    }
    // draws above 0.5 of 0 .. 1.2: 7 in 12; three standard deviations of 600 loads are 0.06
    for (int index : {0, 1}) {
        EXPECT_NEAR(second[index] / static_cast<double>(kLoads), 7.0 / 12, 0.06) << "index " << index;
    }
}

TEST_F(ObstacleSceneTest, AShortListGivesWhatItHasAndAnIndexWithoutAListTheOrigin) {
    struct Case {
        const char* name;
        int32_t index;
        std::vector<eng::Vec2> list; // the obstacle's own candidate list, for index 0
        std::vector<eng::Vec2> allowed;
        std::vector<eng::Vec2> third = {}; // a third kind of obstacle's places, when there is one
    };
    const eng::Vec2 a{-3, 3}, b{2, -4}, c{3, 6};
    const Case cases[] = {
        {"no places", 0, {}, {{0, 0}}},
        {"one place", 0, {a}, {a}},
        {"three places: the third is never taken", 0, {a, b, c}, {a, b}},
        {"index 2", 2, {a, b}, {{0, 0}}},
        {"index -1", -1, {a, b}, {{0, 0}}},
        {"index 2 of a third list", 2, {a, b}, {c}, {c, c}},
    };
    startPlaying(5);
    Obstacle& o = obstacleAt(0);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        gm().obstaclePlaces.resize(2);
        if (!k.third.empty()) {
            gm().obstaclePlaces.push_back(k.third);
        }
        gm().obstacle1Pos() = k.list;
        o.index = k.index;
        std::set<std::pair<float, float>> seen;
        for (int i = 0; i < 60; ++i) {
            o.start(); // the start step again: the switch, the draw and the place
            const eng::Vec2 p = placeOf(o);
            EXPECT_NE(std::find(k.allowed.begin(), k.allowed.end(), p), k.allowed.end()) << p.x << "," << p.y;
            seen.insert({p.x, p.y});
        }
        EXPECT_EQ(seen.size(), k.allowed.size());
    }
}

TEST_F(ObstacleSceneTest, TheSceneListsTheObstaclesBeforeTheBlocksAndKeepsTheirPlacesClearOfTheWay) {
    startPlaying(5);
    // the tutorial moves the entry at position 2: the first block
    ASSERT_EQ(gm().obstaclesAndBlocks.size(), 4u);
    for (int i : {0, 1}) {
        const Obstacle* o = gm().obstaclesAndBlocks[static_cast<size_t>(i)]->getComponent<Obstacle>();
        ASSERT_NE(o, nullptr) << "entry " << i;
        EXPECT_EQ(o->index, i);
    }
    const auto* first = gm().obstaclesAndBlocks[2]->getComponent<Plinthar::FoodManager>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->index, 0);
    EXPECT_NE(gm().obstaclesAndBlocks[3]->getComponent<Plinthar::FoodManager>(), nullptr);

    // every place of an obstacle, and every spot where its riders wait, keeps a touch and a margin away
    // from the blocks' places (the tutorial's too), the start, the column x = 0 and the row y = 5
    std::vector<eng::Vec2> blockPlaces = gm().food1Pos;
    blockPlaces.insert(blockPlaces.end(), gm().food2Pos.begin(), gm().food2Pos.end());
    for (eng::Vec2 p : {eng::Vec2{0, 1}, eng::Vec2{0, 6.5f}, eng::Vec2{0, 5}, eng::Vec2{3, 5}}) {
        blockPlaces.push_back(p);
    }
    const eng::Vec2 start = locoPosition().xy();
    for (int index : {0, 1}) {
        Obstacle& o = obstacleAt(index);
        for (eng::Vec2 place : placesOf(index)) {
            SCOPED_TRACE(::testing::Message() << "obstacle " << index << " at " << place.x << "," << place.y);
            EXPECT_GE(std::fabs(place.x), 1.5f);
            EXPECT_GE(std::fabs(place.y - 5), 1.25f);
            EXPECT_LE(std::fabs(place.x), gm().limitX - 1.5f);
            EXPECT_LE(std::fabs(place.y), gm().limitY - 1.5f);
            EXPECT_GE(apart(place, start), 2.0f);
            for (eng::Vec2 b : blockPlaces) {
                EXPECT_GE(apart(place, b), 1.4f) << "block place " << b.x << "," << b.y;
            }
            for (const eng::ObjectRef& spot : o.peopleSpawnPoints) {
                const eng::Vec2 s = place + spot->transform().localPosition().xy();
                EXPECT_GE(std::fabs(s.x), 0.9f) << s.x << "," << s.y;
                EXPECT_GE(std::fabs(s.y - 5), 0.8f) << s.x << "," << s.y;
                for (eng::Vec2 b : blockPlaces) {
                    EXPECT_GE(apart(s, b), 0.85f)
                        << s.x << "," << s.y << " by the block place " << b.x << "," << b.y;
                }
            }
        }
    }
    // the two never stand within reach of each other
    for (eng::Vec2 p : placesOf(0)) {
        for (eng::Vec2 q : placesOf(1)) {
            EXPECT_GE(apart(p, q), 3.0f);
        }
    }
}
