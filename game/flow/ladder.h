#pragma once
// The rungs of the doubling ladder as plain numbers, for code that runs without a scene (the catalogue's
// checks); the Numbers2048 component holds the same rungs as its list.

#include <cstdint>

namespace ladder {

inline constexpr int32_t kBottom = 2;
inline constexpr int32_t kTop = 2048;

// Whether `value` is a rung: a power of two from kBottom to kTop.
constexpr bool OnLadder(int32_t value) {
    return value >= kBottom && value <= kTop && (value & (value - 1)) == 0;
}

} // namespace ladder
