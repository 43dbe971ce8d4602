#pragma once
// The game's one shared random generator. A small, fully specified generator (xoshiro128**) so that
// the same seed gives the same game on every machine and every standard library.

#include <cstdint>

#include "platform/math.h"

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);
    uint32_t next();
    // Lower bound included, upper excluded; equal bounds (or an upper below the lower) give the lower.
    int range(int minInclusive, int maxExclusive);
    // Both ends included.
    float range(float minInclusive, float maxInclusive);
    float value01(); // 0 .. 1, both included
    Vec3 insideUnitSphere();

private:
    uint32_t s_[4] = {};
};

} // namespace eng
