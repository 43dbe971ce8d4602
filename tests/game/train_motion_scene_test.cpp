// How the drawn train moves: the locomotive's picture swings round into a new heading over a few
// frames while its physics turns at once (and the picture snaps with reduced motion); the locomotive
// gulps a block that becomes a wagon, and a wagon that takes the value behind it pops instead.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/scene/anim_states.h"
#include "game/train/HeadingLook.h"
#include "platform/animator.h"
#include "scene_fixture.h"

namespace {

class TrainMotion : public SceneTest {
protected:
    // The way the locomotive's picture faces, in degrees, and how far that is from `heading`.
    float drawnHeading() {
        const auto* look = locomotive().getComponent<Plinthar::HeadingLook>();
        return look->view.get()->transform().eulerAngles().z;
    }
    static float apart(float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); }
    eng::Animator& locomotiveAnimator() { return *locomotive().getComponent<eng::Animator>(); }
};

} // namespace

TEST_F(TrainMotion, TheDrawnLocomotiveSwingsIntoATurnWhileItsPhysicsTurnsAtOnce) {
    struct Run {
        std::vector<eng::Vec3> path; // the locomotive's positions after the turn
        std::vector<float> drawn;    // the picture's heading in the same frames
    };
    auto play = [&](bool reducedMotion) {
        app::GameConfig config;
        config.options.reducedMotion = reducedMotion;
        start({{"LEVEL", 3}, {"LEVELINDEX", 2}}, config);
        parkBlocks();
        steer(D::Up);
        game->runSeconds(0.5);
        EXPECT_LT(apart(drawnHeading(), 90), 0.5f) << "settled heading up";
        steer(D::Right);
        EXPECT_TRUE(game->runUntil([&] { return follower().rotateTarget == 0; }, 1));
        Run r;
        for (int i = 0; i < 20; ++i) {
            game->runFrames(1);
            r.path.push_back(locoPosition());
            r.drawn.push_back(drawnHeading());
        }
        return r;
    };
    const Run eased = play(false);
    const Run still = play(true);
    // the physics is the same frame for frame, whatever the picture does
    ASSERT_EQ(eased.path.size(), still.path.size());
    for (size_t i = 0; i < eased.path.size(); ++i) {
        EXPECT_EQ(eased.path[i], still.path[i]) << "frame " << i;
    }
    // eased: on its way round in the first frame, most of the way within a few, there by 0.3 s
    EXPECT_GT(apart(eased.drawn[0], 0), 10.0f);
    EXPECT_LT(apart(eased.drawn[0], 0), 85.0f);
    EXPECT_LT(apart(eased.drawn[5], 0), 20.0f);
    EXPECT_LT(apart(eased.drawn[19], 0), 0.5f);
    // with reduced motion it faces the new heading at once
    for (float a : still.drawn) {
        EXPECT_LT(apart(a, 0), 0.01f);
    }
}

TEST_F(TrainMotion, TheLocomotiveGulpsABlockThatBecomesAWagonAndAMergedWagonPops) {
    startPlaying();
    parkBlocks();
    steer(D::Up);
    game->runSeconds(0.3);
    grow({4});
    struct Meal {
        const char* what;
        int32_t value;
        bool gulp;  // the locomotive plays its squash
        bool merge; // the tail plays its pop
    };
    for (const Meal& m : {Meal{"a new value: a wagon of its own", 8, true, false},
                          Meal{"the tail's value: the tail takes the next one", 8, false, true}}) {
        SCOPED_TRACE(m.what);
        eng::Animator& head = locomotiveAnimator();
        const int gulps = head.playCount(scene::anim::kPickup);
        eng::GameObject* tail = follower().snakeBody.back().get();
        const int pops = tail->getComponent<eng::Animator>()->playCount(scene::anim::kMerge);
        eatAhead(m.value);
        game->runFrames(1);
        EXPECT_EQ(head.playCount(scene::anim::kPickup) > gulps, m.gulp);
        EXPECT_EQ(tail->getComponent<eng::Animator>()->playCount(scene::anim::kMerge) > pops, m.merge);
        game->runSeconds(0.6); // a queued wagon takes its place at the tail
    }
    EXPECT_EQ(body().back(), 16);
}
