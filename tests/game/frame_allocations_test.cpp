// The game's frame allocates nothing on the heap: the real scene with a 30-part train driving a loop
// of swipes around the board, past standing number blocks, for twenty seconds, its turns logged and
// heard (the trace keeps their events in room it made with its first). A frame that starts a
// routine or makes an object may allocate; none here does.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/headless/headless.h"
#include "bench/alloc_counter.h"
#include "game/board/FoodManager.h"
#include "game/train/EatingSnakeManager.h"
#include "game/train/SnakeManager.h"

namespace {

using D = Plinthar::SnakeManager::Direction;

TEST(FrameAllocations, AFrameAllocatesNothingAlsoWhenItLogsAndPlaysASound) {
    app::HeadlessGame game;
    eng::Engine& e = game.engine();
    e.prefs().SetInt("LEVEL", 3);
    e.prefs().SetInt("LEVELINDEX", 2);
    game.runFrames(3);
    // the blocks stand inside the loop and never blink out; their places are off the train's way
    for (Plinthar::FoodManager* f : e.FindObjectsOfType<Plinthar::FoodManager>()) {
        f->transform().setPosition({-1.0f + 2.0f * static_cast<float>(f->index), 0, 0});
        f->timeLeftDespawn = 1e9f;
    }
    auto* follower = e.FindObjectOfType<Plinthar::SnakeManager>();
    auto* eating = e.FindObjectOfType<Plinthar::EatingSnakeManager>();
    ASSERT_NE(follower, nullptr);
    ASSERT_NE(eating, nullptr);
    const eng::Vec2 middle{540, 960};
    game.swipe(middle, {0, -100}); // down, towards the loop's first corner
    for (int i = 1; i < 30; ++i) {
        follower->AddBodyParts(eating->snakeBodyObj, 2 << (i % 3)); // 4, 8, 2, ...: below the target
    }

    // A swipe at each corner of a loop 8 by 12 units, one input frame at a time.
    int swipeStep = 0;
    eng::Vec2 swipe;
    auto frame = [&] {
        if (swipeStep == 0) {
            const eng::Vec3 p = follower->snakeBody.front()->transform().position();
            const D d = follower->currentDirection;
            const bool corner = (d == D::Down && p.y <= -6) || (d == D::Right && p.x >= 4) ||
                                (d == D::Up && p.y >= 6) || (d == D::Left && p.x <= -4);
            if (corner) {
                swipe = d == D::Down    ? eng::Vec2{100, 0}
                        : d == D::Right ? eng::Vec2{0, 100}
                        : d == D::Up    ? eng::Vec2{-100, 0}
                                        : eng::Vec2{0, -100};
                swipeStep = 1;
            }
        }
        eng::InputFrame f;
        if (swipeStep > 0) {
            f.pointer.held = swipeStep < 3;
            f.pointer.down = swipeStep == 1;
            f.pointer.up = swipeStep == 3;
            f.pointer.position = swipeStep == 1 ? middle : middle + swipe;
            swipeStep = swipeStep == 3 ? 0 : swipeStep + 1;
        }
        game.frame(f);
    };
    while (follower->snakeBody.size() < 30) {
        frame();
    }
    for (int i = 0; i < 600; ++i) { // settles: every part built, every list at its size
        frame();
    }
    ASSERT_EQ(game.trace().count("log", "text", "LOSE!"), 0) << "the loop no longer fits the board";

    int recordingFrames = 0, turns = 0;
    std::string allocatingFrames;
    for (int i = 0; i < 20 * 60; ++i) {
        const size_t eventsBefore = game.trace().events().size();
        const D heading = follower->currentDirection;
        const uint64_t before = bench::allocations();
        frame();
        const uint64_t made = bench::allocations() - before;
        turns += follower->currentDirection != heading ? 1 : 0;
        recordingFrames += game.trace().events().size() != eventsBefore ? 1 : 0;
        if (made != 0 && allocatingFrames.size() < 200) {
            allocatingFrames += " frame " + std::to_string(i) + ": " + std::to_string(made) + ";";
        }
    }
    EXPECT_EQ(allocatingFrames, "") << "frames that allocated";
    EXPECT_GT(turns, 4) << "the train drove its loop, corner after corner";
    EXPECT_GT(recordingFrames, 4) << "the turns were recorded: their log lines and sounds";
    EXPECT_EQ(game.trace().count("log", "text", "LOSE!"), 0);
}

} // namespace
