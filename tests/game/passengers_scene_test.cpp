// Riders and pedestrians played headless through the real scene: riders waiting beside this load's
// obstacles, boarding the first part with a free seat, the drop-off at the station after a win and
// the walk to the waypoints, the townsfolk, and a long game of a player who picks riders up.

#include "scene_fixture.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

#include "app/headless/state.h"
#include "app/tools/bot.h"
#include "game/board/Obstacle.h"
#include "game/passengers/NPC.h"
#include "game/passengers/Person.h"
#include "game/passengers/RidersManager.h"
#include "game/passengers/VQRiders.h"
#include "game/scene/anim_states.h"
#include "platform/nav.h"

using D = Plinthar::SnakeManager::Direction;

namespace {

// These tests run the whole scene and follow riders through it by what the trace records: a "pop"
// sound when one boards, a "coin" when one gets off, and log lines for the win and the start, stop
// and end of the drop-off. A typical test loads a level, moves blocks and waiting riders out of
// the way, steers so that the train moves, puts riders in its path and then wins. The helpers
// dereference the running game, so a level must be started before they are used. Distances are
// taken in the board plane and ignore z. Other tests watch the townsfolk or let a bot play several
// levels and account for every rider.
float apart(eng::Vec3 a, eng::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

class PassengerSceneTest : public SceneTest {
protected:
    RidersManager& seats() { return *game->engine().FindObjectOfType<RidersManager>(); }
    VQRiders& seatsOf(size_t part) { return *follower().snakeBody.at(part)->getComponent<VQRiders>(); }
    // A waiting rider, as the level start places one.
    eng::GameObject& riderAt(eng::Vec3 at) {
        return game->engine().Instantiate(*gm().RidersToSpawn.get(), {at.x, at.y, 0}, eng::Quat{});
    }
    // The riders of the level start, off the board for good.
    void sendRidersAway() {
        for (eng::GameObject* r : waiting()) {
            r->transform().setPosition({-30, 30, 0});
        }
    }
    // A rider put onto the locomotive, boarding.
    void board() {
        const int pops = soundCount("pop");
        riderAt(locoPosition());
        ASSERT_TRUE(game->runUntil([&] { return soundCount("pop") > pops; }, 0.2))
            << "the rider did not board";
    }
    // From level 3 (target 16), with a wagon of 8: one block of 8 wins.
    void win() {
        grow({8});
        eatAhead(8);
        ASSERT_EQ(logCount("WIN!"), 1);
    }
    std::vector<int64_t> framesOf(const std::string& kind, const std::string& field,
                                  const std::string& value) {
        std::vector<int64_t> out;
        for (const auto& e : game->trace().events()) {
            if (e.kind == kind && e.field(field) == value) {
                out.push_back(e.frame);
            }
        }
        return out;
    }
    eng::Vec3 dropPoint() { return follower().DropTransform->transform().position(); }
    int64_t sceneLoads() const { return game->trace().count("scene", "name", "Game"); }
};

} // namespace

// ---------------------------------------------------------------- waiting riders

TEST_F(PassengerSceneTest, OneToFourRidersWaitBesideTheObstaclesOfThisLoad) {
    for (int32_t level : {4, 5}) { // obstacles unseen, then seen: riders come all the same
        SCOPED_TRACE(::testing::Message() << "stored level " << level);
        game.reset();
        startPlaying(level);
        std::set<size_t> counts;
        int moved = 0; // loads in which an obstacle stands elsewhere than where the scene put it
        for (int load = 0; load < 150; ++load) {
            const std::vector<eng::GameObject*> riders = waiting();
            ASSERT_GE(riders.size(), 1u);
            ASSERT_LE(riders.size(), 4u);
            EXPECT_EQ(static_cast<int32_t>(riders.size()), gm().ridersToSpawnPerLevel);
            counts.insert(riders.size());
            std::vector<Obstacle*> obstacles = game->engine().FindObjectsOfType<Obstacle>();
            for (Obstacle* o : obstacles) {
                const auto& places = o->index == 0 ? gm().obstacle1Pos() : gm().obstacle2Pos();
                moved += o->transform().position().xy() == places[0] ? 0 : 1;
            }
            for (eng::GameObject* r : riders) {
                const eng::Vec3 at = r->transform().position();
                bool onASpot = false;
                for (Obstacle* o : obstacles) {
                    for (const eng::ObjectRef& spot : o->peopleSpawnPoints) {
                        onASpot = onASpot || apart(spot->transform().position(), at) < 1e-5f;
                    }
                }
                EXPECT_TRUE(onASpot) << "a rider at " << at.x << "," << at.y << " beside no obstacle";
                EXPECT_TRUE(r->transform().rotation() == eng::Quat{} && r->transform().parent() == nullptr);
            }
            if (load == 0) { // and the state file tells where they wait
                const auto state = nlohmann::json::parse(app::stateJson(game->engine()));
                ASSERT_EQ(state["riders"]["waiting"], riders.size());
                EXPECT_EQ(state["riders"]["waitingAt"].size(), riders.size());
                EXPECT_EQ(state["riders"]["seated"], 0);
                ASSERT_EQ(state["obstacles"].size(), 2u);
                EXPECT_EQ(state["obstacles"][0]["on"], level >= 5);
            }
            gm().RestartLevel();
            game->runFrames(3);
        }
        EXPECT_EQ(counts, (std::set<size_t>{1, 2, 3, 4}));
        EXPECT_GT(moved, 50) << "the obstacles never moved: the check above would not tell";
    }
}

TEST_F(PassengerSceneTest, APartDrivingThroughAWaitingRiderSeatsItOnTheFirstPartWithAFreeSeat) {
    startPlaying(3);
    // With the blocks gone the train eats nothing, so its parts and their seats stay as the test
    // sets them.
    parkBlocksAway();
    sendRidersAway();
    // Steering sets the train moving, which grow() needs before it can add the wagon.
    steer(D::Up);
    grow({4});
    eng::GameObject& first = riderAt(locoPosition() + eng::Vec3{0, 1.5f, 0});
    ASSERT_TRUE(game->runUntil([&] { return soundCount("pop") == 1; }, 1));
    EXPECT_FALSE(first.activeSelf());
    ASSERT_EQ(seats().allRiders.size(), 1u);
    eng::GameObject& seated = *seats().allRiders[0];
    // The rider on the board is switched off and a different object sits in the seat, so the two
    // must not be the same.
    EXPECT_NE(&seated, &first);
    EXPECT_EQ(seated.transform().parent(), seatsOf(0).ridersSeats[0].get());
    EXPECT_EQ(seated.transform().localScale(), (eng::Vec3{0.3f, 0.3f, 0.3f}));
    EXPECT_EQ(seated.tag(), "Untagged");
    // Without a collider, the seated copy can't touch the train and board a second time.
    EXPECT_EQ(seated.getComponent<eng::Collider2D>(), nullptr);
    EXPECT_EQ(seatsOf(0).currentRiders, 1);
    // After one boarding this is also the index of the seat that the next rider takes.
    EXPECT_EQ(seatsOf(0).currentSeat, 1);

    // one the wagon touches, far behind the locomotive, also sits on the locomotive: it has room
    const eng::Vec3 wagon = follower().snakeBody[1]->transform().position();
    // Makes sure that the wagon, and not the locomotive, is what touches the next rider.
    ASSERT_GT(apart(wagon, locoPosition()), 0.8f);
    riderAt(wagon);
    ASSERT_TRUE(game->runUntil([&] { return soundCount("pop") == 2; }, 0.2));
    EXPECT_EQ(seatsOf(0).currentRiders, 2);
    EXPECT_EQ(seatsOf(1).currentRiders, 0);
    EXPECT_EQ(seats().allRiders[1]->transform().parent(), seatsOf(0).ridersSeats[1].get());
    const auto state = nlohmann::json::parse(app::stateJson(game->engine()));
    EXPECT_EQ(state["riders"]["seated"], 2);
    // The riders sent away earlier are still on this list, so the state is compared with it and
    // not with zero.
    EXPECT_EQ(state["riders"]["waiting"], waiting().size());
}

TEST_F(PassengerSceneTest, ARiderTouchedBeforeTheFirstSeatCountKeepsWaitingAndBoardsAtTheNextTouch) {
    start({{"LEVEL", 3}, {"LEVELINDEX", 2}});
    sendRidersAway();
    // The first three frames take 0.05 s, which leaves a moment before the seats are counted at
    // 0.1 s.
    ASSERT_LT(game->engine().time().timeSinceLevelLoad, 0.08);
    // An empty list means that no part is yet known to have room, so a touch now can't seat
    // anyone.
    ASSERT_TRUE(seats().freeWagons.empty());
    eng::GameObject& rider = riderAt(locoPosition());
    game->runFrames(2); // the touch is reported after the next step
    EXPECT_TRUE(rider.activeSelf());
    EXPECT_EQ(soundCount("pop"), 0);
    // the seats are counted 0.1 s after the start; a touch that goes on is no new touch
    ASSERT_TRUE(game->runUntil([&] { return !seats().freeWagons.empty(); }, 0.2));
    // The count may be seen in any frame between 0.1 s and about 0.133 s.
    EXPECT_NEAR(game->engine().time().timeSinceLevelLoad, 0.1 + 1.0 / 60, 1.0 / 60);
    game->runFrames(3);
    EXPECT_TRUE(rider.activeSelf());
    // Moving the rider two units away ends the contact, and the two frames let the physics notice.
    // Putting it back then counts as a new touch, which the lasting contact did not.
    rider.transform().setPosition(locoPosition() + eng::Vec3{2, 0, 0});
    game->runFrames(2);
    rider.transform().setPosition(locoPosition());
    ASSERT_TRUE(game->runUntil([&] { return soundCount("pop") == 1; }, 0.1));
    EXPECT_FALSE(rider.activeSelf());
}

// Five riders board a train of two parts. With 4 anchors in front, 4 sit there and 1 behind; with
// 2, 2 and 3; with none, the wagon's four seats fill and the fifth rider is left.
TEST_F(PassengerSceneTest, AFullPartSendsTheNextRiderOnAndFewerSeatAnchorsFillSooner) {
    struct Case {
        size_t anchors; // the locomotive's
        int onLocomotive, onWagon;
        bool fifthWaits;
    };
    for (const Case& c : {Case{4, 4, 1, false}, Case{2, 2, 3, false}, Case{0, 0, 4, true}}) {
        SCOPED_TRACE(::testing::Message() << c.anchors << " seat anchors on the locomotive");
        game.reset();
        startPlaying(3);
        parkBlocksAway();
        sendRidersAway();
        steer(D::Up);
        grow({4});
        seatsOf(0).ridersSeats.resize(c.anchors);
        // The seats were counted before the anchors were cut, so they have to be counted again.
        seats().CheckSeats();
        eng::GameObject* last = nullptr;
        for (int i = 0; i < 5; ++i) {
            // The train moves on during the loop, so each rider is put where the locomotive is at
            // that moment, and three frames give the contact time to be reported.
            last = &riderAt(locoPosition());
            game->runFrames(3);
        }
        EXPECT_EQ(seatsOf(0).currentRiders, c.onLocomotive);
        EXPECT_EQ(seatsOf(1).currentRiders, c.onWagon);
        // This holds with no anchors as well: a part without seats counts as full.
        EXPECT_TRUE(seatsOf(0).isFull);
        EXPECT_EQ(soundCount("pop"), c.onLocomotive + c.onWagon);
        // A rider that boarded is switched off, so one still active is one that found no seat.
        EXPECT_EQ(last->activeSelf(), c.fifthWaits);
        // the seats in order, one rider each
        for (int k = 0; k < c.onLocomotive; ++k) {
            EXPECT_EQ(seatsOf(0).ridersSeats[static_cast<size_t>(k)]->transform().childCount(), 1);
        }
        for (size_t k = 0; k < 4; ++k) {
            // The wagon's seats fill from the first one on. With 3 riders, seats 0 to 2 have a
            // child and seat 3 has none.
            EXPECT_EQ(seatsOf(1).ridersSeats[k]->transform().childCount(),
                      static_cast<int>(k) < c.onWagon ? 1 : 0);
        }
    }
}

// ---------------------------------------------------------------- the drop-off

TEST_F(PassengerSceneTest, AfterAWinTheRidersGetOffAtTheStationAQuarterSecondApartAndWalkToTheirWaypoints) {
    startPlaying(3); // target 16
    parkBlocksAway();
    sendRidersAway();
    // the first waypoint 7 units from the drop point: two seconds at a rider's 3.5 units a second
    eng::GameObject& far = *gm().ridersWaypoints[0];
    far.transform().setPosition(dropPoint() + eng::Vec3{7, 0, 0});
    steer(D::Up);
    for (int i = 0; i < 3; ++i) {
        board();
    }
    const std::vector<eng::ObjectRef> riders = seats().allRiders;
    win();
    std::vector<eng::Vec3> droppedAt;
    ASSERT_TRUE(game->runUntil(
        [&] {
            if (droppedAt.size() < static_cast<size_t>(soundCount("coin"))) {
                droppedAt.push_back(riders[droppedAt.size()]->transform().position());
            }
            return logCount("Stop Dropping") == 1;
        },
        20));
    const int64_t stop = frameOf("log", "text", "MoveStop");
    const std::vector<int64_t> coins = framesOf("sound", "clip", "coin");
    ASSERT_EQ(coins.size(), 3u);
    EXPECT_EQ(coins[0], stop); // the stop comes in the fixed step, the drop-off goes on after it
    EXPECT_NEAR(static_cast<double>(coins[1] - coins[0]), 15, 1);
    EXPECT_NEAR(static_cast<double>(coins[2] - coins[1]), 15, 1);
    EXPECT_NEAR(static_cast<double>(frameOf("log", "text", "Stop Dropping") - coins[2]), 15, 1);
    EXPECT_EQ(gm().counter, 3);
    for (size_t i = 0; i < riders.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "rider " << i);
        eng::GameObject& r = *riders[i];
        EXPECT_LT(apart(droppedAt[i], dropPoint()), 1e-5f);
        EXPECT_EQ(r.transform().parent(), nullptr);
        EXPECT_EQ(r.transform().localScale(), (eng::Vec3{0.5f, 0.5f, 0.5f}))
            << "off the train at a size to follow";
        EXPECT_TRUE(r.getComponent<eng::Animator>()->GetBool(scene::anim::kRunning));
        EXPECT_EQ(r.getComponent<Person>()->targetPosition.get(), gm().ridersWaypoints[i].get());
        // it turns about one axis only
        EXPECT_NEAR(r.transform().eulerAngles().y, 270, 1e-3);
        EXPECT_NEAR(r.transform().eulerAngles().z, 90, 1e-3);
    }

    // the far one arrives two seconds after it got off, and stays; so do the others at theirs
    eng::GameObject& first = *riders[0];
    ASSERT_TRUE(
        game->runUntil([&] { return first.transform().position() == far.transform().position(); }, 3));
    EXPECT_NEAR(static_cast<double>(frame() - coins[0]), 120, 2);
    const int64_t loads = sceneLoads();
    ASSERT_TRUE(game->runUntil([&] { return sceneLoads() > loads || frame() > coins[0] + 160; }, 3));
    ASSERT_EQ(sceneLoads(), loads) << "the next level came before the check";
    for (size_t i = 0; i < riders.size(); ++i) {
        EXPECT_EQ(riders[i]->transform().position(), gm().ridersWaypoints[i]->transform().position()) << i;
    }
}

TEST_F(PassengerSceneTest, TheDropOffSkipsRidersThatAreGoneAndNobodyBoardsOnTheWayUp) {
    startPlaying(3);
    parkBlocksAway();
    sendRidersAway();
    gm().ridersWaypoints.resize(2); // fewer waypoints than riders: the last takes the rest
    steer(D::Up);
    for (int i = 0; i < 3; ++i) {
        board();
    }
    const std::vector<eng::ObjectRef> riders = seats().allRiders;
    game->engine().Destroy(*riders[1]);  // as a merge takes away a part with its riders
    eng::GameObject& plain = *riders[2]; // a rider without its animator and its walk
    game->engine().Destroy(*plain.getComponent<eng::Animator>());
    game->engine().Destroy(*plain.getComponent<Person>());
    game->frame();
    win();
    // a rider met right after the win and one met on the drive up both keep waiting: the win has
    // paid for the riders on board
    eng::GameObject& atTheWin = riderAt(locoPosition());
    ASSERT_TRUE(game->runUntil([&] { return logCount("Start Dropping") == 1; }, 5));
    eng::GameObject& onTheWay = riderAt(locoPosition() + eng::Vec3{0, 1.5f, 0});
    ASSERT_TRUE(game->runUntil([&] { return logCount("Stop Dropping") == 1; }, 20));
    EXPECT_EQ(soundCount("pop"), 3);
    EXPECT_TRUE(atTheWin.activeSelf());
    EXPECT_TRUE(onTheWay.activeSelf());
    ASSERT_EQ(seats().allRiders.size(), 3u);
    EXPECT_EQ(soundCount("coin"), 2);
    EXPECT_EQ(gm().counter, 2);
    EXPECT_EQ(riders[0]->getComponent<Person>()->targetPosition.get(), gm().ridersWaypoints[0].get());
    game->runSeconds(1);
    EXPECT_EQ(plain.transform().parent(), nullptr);
    EXPECT_LT(apart(plain.transform().position(), dropPoint()), 1e-5f) << "with no walk of its own it stays";
}

// The counter beside the coins through a boarding and a drop-off, and the riders' coins: one each,
// in the win's one write on top of the level's payout and outside the streak's, each flying from the
// station as its rider gets off, without a tick of its own.
TEST_F(PassengerSceneTest, TheRiderCounterCountsRidersOnAndOffAndEachRiderPaysACoinInTheWinsWrite) {
    // a perfect win on a streak of 2: ten coins of 2
    start({{"LEVEL", 3}, {"LEVELINDEX", 2}, {"STREAK", 2}, {"COINS", 7}, {"COINSTOTAL", 40}});
    parkBlocksAway();
    sendRidersAway();
    steer(D::Up);
    const eng::Text& counter = *findObject(game->engine(), "RidersOnBoard")->getComponent<eng::Text>();
    const eng::Text& coinLabel = *findObject(game->engine(), "CoinAmount")->getComponent<eng::Text>();
    EXPECT_EQ(counter.text, "0");
    for (int i = 1; i <= 3; ++i) {
        board();
        game->frame();
        EXPECT_EQ(counter.text, std::to_string(i));
    }
    auto state = [&] {
        return nlohmann::json::parse(app::stateJson(game->engine()));
    };
    EXPECT_EQ(state()["riders"]["delivered"], 0);

    win();
    const std::map<std::string, int32_t> won{{"LEVEL", 4},  {"LEVELINDEX", 3},  {"STREAK", 3},
                                             {"COINS", 30}, {"COINSTOTAL", 63}, {"LOSTLEVEL", 0}};
    // the progress keys of the file on the disk (the lessons and the steering hint keep their own)
    const auto progress = [&] {
        std::map<std::string, int32_t> kept = eng::Prefs(dir_).all();
        std::erase_if(kept, [&](const auto& kv) { return won.count(kv.first) == 0; });
        return kept;
    };
    EXPECT_EQ(progress(), won) << "20 for the win and 3 for the riders, read back from the disk";
    EXPECT_EQ(counter.text, "3");

    // the counter counts them out as they get off, and each coin lands in the label
    std::vector<std::string> shown{counter.text};
    ASSERT_TRUE(game->runUntil(
        [&] {
            if (counter.text != shown.back()) {
                shown.push_back(counter.text);
            }
            return logCount("Stop Dropping") == 1;
        },
        20));
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_EQ(state()["riders"]["delivered"], 3);
    EXPECT_EQ(soundCount("coin"), 3) << "the drop's own sound, once a rider";
    const int64_t loads = sceneLoads();
    ASSERT_TRUE(game->runUntil([&] { return coinLabel.text == "30" || sceneLoads() > loads; }, 3));
    EXPECT_EQ(sceneLoads(), loads);
    EXPECT_EQ(coinLabel.text, "30");
    int ticks = 0;
    for (const char* clip : {"collect-1", "collect-2", "collect-3"}) {
        ticks += soundCount(clip);
    }
    EXPECT_EQ(ticks, 10) << "a tick for each coin of the win's payout, none for the riders' coins";
    EXPECT_EQ(progress(), won) << "nothing more is written";
}

TEST_F(PassengerSceneTest, AWinHeadingDownTurnsLeftFromRightOfXTwoAndRightFromXTwoThenHeadsUp) {
    struct Case {
        float x;
        D turn;
        float heading;
    };
    for (const Case& c : {Case{3, D::Left, 180}, Case{2, D::Right, 0}}) {
        SCOPED_TRACE(::testing::Message() << "heading down at x = " << c.x);
        game.reset();
        startPlaying(3);
        parkBlocksAway();
        sendRidersAway();
        steer(D::Down);
        game->runSeconds(0.1);
        locomotive().transform().setPosition({c.x, 3, 0});
        follower().markerList.clear();
        game->runSeconds(0.1);
        eng::Animator& animator = *locomotive().getComponent<eng::Animator>();
        const int rotates = animator.playCount(scene::anim::kRotate);
        const int sounds = soundCount("rotate");
        locomotive().getComponent<Plinthar::VQWagon>()->StartRoutine(gm().Win());
        ASSERT_TRUE(game->runUntil([&] { return gm().isDroppingPassengers; }, 0.5));
        EXPECT_EQ(follower().snakeHead->position().x, c.x);
        EXPECT_EQ(follower().currentDirection, c.turn);
        EXPECT_EQ(follower().rotateTarget, c.heading);
        EXPECT_EQ(animator.playCount(scene::anim::kRotate), rotates + 1);
        EXPECT_EQ(soundCount("rotate"), sounds + 1);
        EXPECT_FALSE(gm().directionArrow->activeSelf());
        ASSERT_TRUE(game->runUntil([&] { return logCount("Start Dropping") == 1; }, 0.4));
        EXPECT_EQ(follower().rotateTarget, 90);
    }
}

// In the first row both obstacles are switched off. In the second the only active one has lost its
// spawn points. Neither leaves a place for a rider.
TEST_F(PassengerSceneTest, WithNoObstacleOrNoSpawnPointsTheLevelStartPlacesNobody) {
    struct Case {
        const char* name;
        bool firstActive, clearFirst, secondActive;
    };
    const Case cases[] = {
        {"no obstacle", false, false, false},
        {"an obstacle without spawn points", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.reset();
        startPlaying(5);
        std::vector<Obstacle*> obstacles = game->engine().FindObjectsOfType<Obstacle>();
        ASSERT_EQ(obstacles.size(), 2u);
        if (c.clearFirst) {
            obstacles[0]->peopleSpawnPoints.clear();
        }
        obstacles[0]->gameObject().setActive(c.firstActive);
        obstacles[1]->gameObject().setActive(c.secondActive);
        // The level start has already placed riders, so the test looks for an unchanged count, not
        // an empty board.
        const size_t before = waiting().size();
        for (int i = 0; i < 20; ++i) {
            // The level is loaded again within the same scene. A number of riders is still drawn
            // each time, yet nobody is added.
            gm().LoadLevel();
            EXPECT_GE(gm().ridersToSpawnPerLevel, 1);
        }
        EXPECT_EQ(waiting().size(), before);
    }
}

// ---------------------------------------------------------------- the townsfolk

TEST_F(PassengerSceneTest, TownsfolkStrollBetweenThePointsOfInterestBesideTheStation) {
    startPlaying(3);
    std::vector<Plinthar::NPC*> people = game->engine().FindObjectsOfType<Plinthar::NPC>();
    ASSERT_GE(people.size(), 1u);
    ASSERT_LE(people.size(), 4u);
    std::vector<eng::Vec3> from;
    for (Plinthar::NPC* p : people) {
        from.push_back(p->transform().position());
        EXPECT_EQ(p->gameObject().tag(), "Untagged");
        EXPECT_EQ(p->gameObject().getComponentInChildren<eng::Collider2D>(), nullptr);
    }
    std::set<const eng::GameObject*> visited;
    double fastest = 0;
    for (int i = 0; i < 60 * 20; ++i) {
        game->frame();
        for (Plinthar::NPC* p : people) {
            const eng::NavAgent& agent = *p->thisAgent;
            fastest = std::max(fastest, static_cast<double>(p->animator->GetFloat(scene::anim::kMoveSpeed)));
            EXPECT_FLOAT_EQ(p->animator->GetFloat(scene::anim::kMoveSpeed), agent.velocity().length());
            for (const eng::ObjectRef& point : p->pointsOfInterest) {
                if (apart(p->transform().position(), point->transform().position()) < 0.06f) {
                    visited.insert(point.get());
                }
            }
            // nobody walks onto the board
            const eng::Vec3 at = p->transform().position();
            EXPECT_TRUE(std::fabs(at.x) > gm().limitX || std::fabs(at.y) > gm().limitY)
                << at.x << "," << at.y;
        }
    }
    EXPECT_NEAR(fastest, people.front()->walkSpeed, 1e-3);
    EXPECT_GE(visited.size(), 2u);
    for (size_t i = 0; i < people.size(); ++i) {
        EXPECT_GT(apart(people[i]->transform().position(), from[i]), 0.5f)
            << "pedestrian " << i << " stood still";
    }
}

// ---------------------------------------------------------------- a long game

TEST_F(PassengerSceneTest, TheBotWinsLevelsFiveToTwelveWithObstaclesOnAndRidersGettingOnAndOff) {
    app::GameConfig config;
    config.seed = 20240612;
    start({{"LEVEL", 5}, {"LEVELINDEX", 4}}, config);
    app::Bot bot(*game); // it steers clear of the obstacles; riders get on where its path meets them
    while (stored("LEVEL") < 13 && game->seconds() < 20 * 60) {
        bot.step();
    }
    ASSERT_EQ(stored("LEVEL"), 13) << "after " << game->seconds() << " s";
    // the win stores the next level at once: the last level's riders get off on the way to the reload
    const int loads = game->trace().count("scene", "name", "Game");
    while (game->trace().count("scene", "name", "Game") == loads && game->seconds() < 21 * 60) {
        bot.step();
    }

    // level by level, from the trace: riders on in play, the same riders off after each win
    struct Level {
        int pops = 0, coins = 0, crashes = 0;
        bool won = false;
    };
    std::vector<Level> levels;
    for (const auto& e : game->trace().events()) {
        if (e.kind == "scene") {
            levels.emplace_back();
        } else if (e.kind == "sound" && e.field("clip") == "pop") {
            levels.back().pops++;
        } else if (e.kind == "sound" && e.field("clip") == "coin") {
            levels.back().coins++;
        } else if (e.kind == "sound" && e.field("clip") == "crash") {
            levels.back().crashes++;
        } else if (e.kind == "log" && e.field("text") == "WIN!") {
            levels.back().won = true;
        }
    }
    int wins = 0, withRiders = 0, losses = 0;
    for (const Level& l : levels) {
        if (l.won) {
            ++wins;
            withRiders += l.pops > 0 ? 1 : 0;
            EXPECT_EQ(l.coins, l.pops) << "every rider who got on got off";
        } else {
            EXPECT_EQ(l.coins, 0);
            losses += l.crashes;
        }
    }
    std::printf("the bot, levels 5 to 12: %d wins (%d with riders), %d crashes, %.0f s\n", wins, withRiders,
                losses, game->seconds());
    EXPECT_EQ(wins, 8);
    EXPECT_GE(withRiders, 3);
}
