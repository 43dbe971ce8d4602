#pragma once
// Keeps the progress framework in step with the game. The level manager's bar shows how far the
// train has climbed the ladder: the rung of the highest value on its body, from the starting
// value's rung (empty) to the target's (full). A win fills the bar at once and pays coins from the
// part that reached the target, and a coin for every rider on board, outside the streak's payout;
// each of those flies from the station as its rider gets off. A loss ends the streak. The streak, and whether
// the level being played was lost since it was first started, are stored, since every level ends with a
// reload.

#include <cstdint>

#include "platform/component.h"
#include "platform/math.h"

class ProgressKeeper : public eng::ComponentOf<ProgressKeeper> {
public:
    // The level manager's streak for the next win: won levels in a row, plus one.
    static constexpr const char* kStreakKey = "STREAK";
    // The level that was lost since it was first started, 0 for none: its win is not perfect.
    static constexpr const char* kLostLevelKey = "LOSTLEVEL";

    void start() override;
    void update() override;

    // What the scene wires to the game controller's end of a level.
    void LevelWon();
    void LevelLost();
    // A rider got off at `where` (a world point): its coin, paid at the win, flies to the counter.
    void RiderOff(eng::Vec3 where);

    // The bar's place, 0 .. 1, for the highest value on the train between the start value and the target.
    static float Progress(int32_t highest, int32_t startValue, int32_t target);
};
