#include "game/flow/Numbers2048.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/instance_slot.h"

void Numbers2048::awake() {
    if (!eng::claimInstanceSlot(_instance, *this)) {
        return;
    }
}

int32_t Numbers2048::positionOf(int32_t value) const {
    auto it = std::find(numbers.begin(), numbers.end(), value);
    return it == numbers.end() ? -1 : static_cast<int32_t>(it - numbers.begin());
}

int32_t Numbers2048::valueAt(int64_t position) const {
    // Rung arithmetic is done in 64 bits, so a huge step count saturates instead of wrapping.
    int64_t last = static_cast<int64_t>(numbers.size()) - 1;
    return numbers[static_cast<size_t>(std::clamp<int64_t>(position, 0, last))];
}

int32_t Numbers2048::GetNextNumber(int32_t value, int32_t nextSteps) const {
    return valueAt(int64_t{positionOf(value)} + nextSteps);
}

int32_t Numbers2048::GetPreviousNumber(int32_t value, int32_t previousSteps) const {
    return valueAt(int64_t{positionOf(value)} - previousSteps);
}

int32_t Numbers2048::GetRandomNumber(int32_t min, int32_t max) {
    // Both ends are pulled onto the ladder first; a value between rungs (say 5) counts as the bottom
    // rung, as it does for next and previous.
    auto rungOf = [this](int32_t v) {
        int32_t onLadder = std::clamp(v, numbers.front(), numbers.back());
        return std::max(positionOf(onLadder), 0);
    };
    int32_t i = rungOf(min);
    int32_t j = rungOf(max);
    return valueAt(engine().random().range(i, j + 1));
}

int32_t Numbers2048::NextOf(int32_t value) {
    Numbers2048* ladder = _instance.get();
    return ladder != nullptr ? ladder->GetNextNumber(value, 1) : value;
}
