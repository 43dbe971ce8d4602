#pragma once
// The doubling ladder every value in the game climbs: blocks, wagons, the starting value and the
// level targets are all steps of it.

#include <cstdint>
#include <vector>

#include "game/flow/ladder.h"
#include "platform/component.h"
#include "platform/instance_slot.h"
#include "platform/ref.h"

class Numbers2048 : public eng::ComponentOf<Numbers2048> {
public:
    // The top of the ladder: two values of it never merge.
    static constexpr int32_t kTop = ladder::kTop;
    // The value one step above `value` on the live ladder (`value` itself when there is no ladder).
    static int32_t NextOf(int32_t value);

    static inline eng::InstanceSlot<Numbers2048> _instance;

    std::vector<int32_t> numbers{2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048};
    // Kept for the scene; nothing reads it.
    std::vector<int32_t> numberIndex{0, 1, 2, 2, 3, 4, 5, 6, 7, 8, 9};

    void awake() override;

    // The value `nextSteps` rungs above `value`, held at the top of the ladder.
    int32_t GetNextNumber(int32_t value, int32_t nextSteps) const;
    // The value `previousSteps` rungs below `value`, held at the bottom of the ladder.
    int32_t GetPreviousNumber(int32_t value, int32_t previousSteps) const;
    // A ladder value drawn evenly from the rungs of `min` to `max`, both included.
    int32_t GetRandomNumber(int32_t min, int32_t max);

private:
    // Index of `value` in `numbers`, -1 when it is not on the ladder.
    int32_t positionOf(int32_t value) const;
    // The value at a rung, with the rung held inside the ladder.
    int32_t valueAt(int64_t position) const;
};
