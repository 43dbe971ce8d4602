// The small components of the townsfolk, each in a scene of its own: how many people the spawner
// places and where, a pedestrian's decisions and its animation, and the slow drift.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/passengers/MoveTowards.h"
#include "game/passengers/NPC.h"
#include "game/passengers/RandomPeopleSpawn.h"
#include "game/scene/anim_states.h"
#include "platform/animator.h"
#include "platform/nav.h"
#include "tests/game/component_fixture.h"

namespace {

using testing_support::ComponentWorld;

// A row of the spawner's table: points and templates size the scene, and the numbers of people
// seen over the seeds must equal counts exactly, so a number that never comes fails just like one
// too many.
struct SpawnCase {
    const char* name;
    int points, templates;
    std::set<int> counts; // every number of people that can come, and all of them do
};

TEST(RandomPeopleSpawn, PlacesOneFewerThanItsPointsAtMostEachTemplateAtThePointOfItsPosition) {
    const SpawnCase cases[] = {
        {"5 points", 5, 4, {1, 2, 3, 4}},
        {"1 point", 1, 1, {1}},
        {"no point", 0, 4, {0}},
        {"fewer templates than the draw", 5, 2, {1, 2}},
    };
    for (const SpawnCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<int> counts;
        // Each seed gets a world of its own, and the numbers placed are pooled per row before they
        // are compared.
        for (uint64_t seed = 1; seed <= 60; ++seed) {
            ComponentWorld world(
                [&](eng::Engine& e) {
                    auto& spawner = e.CreateObject("Spawner").addComponent<RandomPeopleSpawn>();
                    for (int i = 0; i < c.points; ++i) {
                        eng::GameObject& p = e.CreateObject("Point");
                        // The x coordinate carries the point's index, so point 3 stands at (3, 10,
                        // 0) and a copy's position tells which point it got.
                        p.transform().setPosition({static_cast<float>(i), 10, 0});
                        spawner.spawnPoints.emplace_back(p);
                    }
                    for (int i = 0; i < c.templates; ++i) {
                        // The last character of the name is read back below as the template's
                        // index, which holds for at most ten templates: "Person10" would read as
                        // 0.
                        spawner.PeopleTemplates.emplace_back(e.CreateTemplate("Person" + std::to_string(i)));
                    }
                },
                seed);
            world.frame();
            int placed = 0;
            for (eng::GameObject* o : world.engine.allObjects()) {
                // Templates are listed among the objects and share the name prefix, so without
                // this skip they would count as people placed.
                if (o->isTemplate() || o->name().rfind("Person", 0) != 0) {
                    continue;
                }
                // the copy of template i stands at point i
                const int i = o->name().back() - '0';
                EXPECT_EQ(o->transform().position(), (eng::Vec3{static_cast<float>(i), 10, 0}));
                EXPECT_EQ(o->transform().parent(), nullptr);
                ++placed;
            }
            counts.insert(placed);
        }
        EXPECT_EQ(counts, c.counts);
    }
}

// Poses and a trigger a scene could bind to a pedestrian; the game names none of its own.
const eng::AnimKey kWave{"Wave"}, kWalk{"Walk"}, kCheer{"Cheer"};

// Holds a world with one pedestrian. The world owns the pedestrian, so npc is valid only as long
// as that world, and each test calls build() before anything else.
class Pedestrian : public ::testing::Test {
protected:
    void build(std::vector<eng::Vec3> interest, bool withAgent = true) {
        world = std::make_unique<ComponentWorld>([interest, withAgent](eng::Engine& e) {
            std::vector<eng::ObjectRef> points;
            for (eng::Vec3 p : interest) {
                eng::GameObject& o = e.CreateObject("PointOfInterest");
                o.transform().setPosition(p);
                points.emplace_back(o);
            }
            eng::GameObject& person = e.CreateObject("Pedestrian");
            auto& animator = person.addComponent<eng::Animator>();
            // The agent is not handed to the NPC as the animator and the points are; the NPC fills
            // thisAgent itself.
            if (withAgent) {
                person.addComponent<eng::NavAgent>();
            }
            auto& walker = person.addComponent<Plinthar::NPC>();
            walker.pointsOfInterest = points;
            walker.animator = &animator;
        });
        // One frame runs before the tests look, so they start from an NPC that has already set
        // itself up.
        world->frame();
        npc = world->engine.FindObjectOfType<Plinthar::NPC>();
    }
    // Dereferences thisAgent, so it must not be called after build() without an agent.
    eng::NavAgent& agent() { return *npc->thisAgent; }
    float moveSpeed() { return npc->animator->GetFloat(scene::anim::kMoveSpeed); }

    std::unique_ptr<ComponentWorld> world;
    Plinthar::NPC* npc = nullptr;
};

TEST_F(Pedestrian, EveryFewSecondsWalksToAPointOfInterestAndItsAnimationFollowsItsSpeed) {
    const std::vector<eng::Vec3> interest{{6, 0, 0}, {-6, 0, 0}};
    build(interest);
    ASSERT_NE(npc->thisAgent.get(), nullptr);
    EXPECT_EQ(npc->thisTransofrm.get(), &npc->gameObject());
    EXPECT_GE(npc->decisionDelay, 0);
    EXPECT_LE(npc->decisionDelay, npc->maxDecisionDelay);
    // the first decision comes within the first delay; every later one 2 to 4 s after the last
    std::vector<double> decidedAt;
    std::set<std::pair<float, float>> destinations;
    float previousDelay = npc->decisionDelay;
    // 30 s at 60 frames a second.
    for (int i = 0; i < 60 * 30; ++i) {
        world->frame();
        // The delay only counts down between decisions, so a rise from one frame to the next means
        // a new one was drawn.
        if (npc->decisionDelay > previousDelay) {
            decidedAt.push_back(world->engine.time().time);
            ASSERT_TRUE(agent().destination().has_value());
            destinations.insert({agent().destination()->x, agent().destination()->y});
        }
        previousDelay = npc->decisionDelay;
        EXPECT_FLOAT_EQ(agent().speed, npc->walkSpeed);
        EXPECT_FLOAT_EQ(moveSpeed(), agent().velocity().length());
        EXPECT_LE(agent().velocity().length(), npc->walkSpeed + 1e-3f);
    }
    // Even at the longest delay of 4 s, decisions fall at about 4, 8 and so on up to 28 s, which
    // makes seven within the 30 s.
    ASSERT_GE(decidedAt.size(), 7u);
    // The countdown ends on a whole frame, so the bounds allow 0.05 s, three frames, of slack.
    EXPECT_LE(decidedAt[0], npc->maxDecisionDelay + 0.05);
    for (size_t i = 1; i < decidedAt.size(); ++i) {
        EXPECT_GE(decidedAt[i] - decidedAt[i - 1], npc->minDecisionDelay - 0.05);
        EXPECT_LE(decidedAt[i] - decidedAt[i - 1], npc->maxDecisionDelay + 0.05);
    }
    EXPECT_EQ(destinations.size(), 2u);
}

TEST_F(Pedestrian, WithNoPointOfInterestItCountsItsFirstDelayDownAndThenDecidesNothing) {
    build({});
    // Five seconds outlast the longest first delay of 4 s, so the countdown has surely run out.
    world->frames(60 * 5);
    EXPECT_LE(npc->decisionDelay, 0);
    const float after = npc->decisionDelay;
    world->frames(60);
    // Exact equality: once spent, the delay is neither lowered further nor drawn anew.
    EXPECT_EQ(npc->decisionDelay, after);
    EXPECT_FALSE(agent().destination().has_value());
    EXPECT_FLOAT_EQ(agent().speed, npc->walkSpeed);
    EXPECT_EQ(moveSpeed(), 0);
}

TEST_F(Pedestrian, WithoutANavigationAgentItStillDecidesButStandsStill) {
    build({{6, 0, 0}}, false);
    world->frames(60 * 6);
    // After 6 s the first delay is long over; without a new decision the value would have stayed
    // at or below zero.
    EXPECT_GT(npc->decisionDelay, 0) << "it went on deciding";
    EXPECT_EQ(npc->transform().position(), eng::Vec3{});
    EXPECT_EQ(moveSpeed(), 0);
    // Both calls must also get through with no agent whose speed they could set.
    npc->StopToPose(kWave);
    npc->ContinueWalk(kWalk);
    EXPECT_EQ(npc->animator->currentState(), kWalk);
}

TEST_F(Pedestrian, APoseOrATriggerStopsItUntilItsNextFrame) {
    build({{6, 0, 0}});
    npc->StopToPose(kWave);
    // Checked before another frame runs, since the next one sets the walking speed again.
    EXPECT_EQ(agent().speed, 0);
    EXPECT_EQ(npc->animator->currentState(), kWave);
    EXPECT_THAT(world->trace.logLines(), ::testing::Contains("StopToPose Wave"));
    world->frame();
    EXPECT_FLOAT_EQ(agent().speed, npc->walkSpeed);
    EXPECT_EQ(npc->animator->currentState(), kWave); // the pose stays on the controller
    npc->TriggerAnimation(kCheer);
    EXPECT_EQ(agent().speed, 0);
    EXPECT_EQ(npc->animator->recent().back().name, kCheer);
    npc->ContinueWalk(kWalk);
    // Here the speed is back at once, with no frame in between.
    EXPECT_FLOAT_EQ(agent().speed, npc->walkSpeed);
    EXPECT_EQ(npc->animator->currentState(), kWalk);
}

TEST(MoveTowards, DriftsATenthOfAUnitASecondAlongTheDiagonal) {
    ComponentWorld world([](eng::Engine& e) {
        eng::GameObject& o = e.CreateObject("Drifter");
        // The start is off the diagonal on purpose of the last checks: heading for the point (10,
        // 10, 10) from here would move x, y and z by unequal amounts, while a fixed diagonal
        // direction moves them alike.
        o.transform().setPosition({-3, 2, 0});
        o.addComponent<MoveTowards>();
    });
    world.frame();
    EXPECT_THAT(world.trace.logLines(), ::testing::ElementsAre("17.320509")); // the length of (10, 10, 10)
    eng::GameObject& o = world.engine.FindObjectOfType<MoveTowards>()->gameObject();
    const eng::Vec3 from = o.transform().position();
    // 600 frames are 10 s, so a tenth of a unit a second adds up to a length of 1, about 0.577 on
    // each axis.
    world.frames(600);
    const eng::Vec3 moved = o.transform().position() - from;
    EXPECT_NEAR(moved.length(), 1.0f, 0.01f);
    EXPECT_NEAR(moved.x, moved.y, 1e-4f);
    EXPECT_NEAR(moved.y, moved.z, 1e-4f);
}

} // namespace
