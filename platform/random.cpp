/*
 * Spreads one 64-bit seed over four state words and steps them in next(), from which the other
 * draws are derived. A draw moves the shared state on, so one more or one less changes what comes
 * after it.
 */
#include "platform/random.h"

namespace eng {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint32_t rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
} // namespace

void Random::setSeed(uint64_t seed) {
    uint64_t x = seed;
    // splitmix() moves x on, so the two results differ and at most one is zero; an all-zero state
    // would give zeros for good.
    uint64_t a = splitmix(x);
    uint64_t b = splitmix(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Random::next() {
    uint32_t result = rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        // Takes no draw, so the sequence stays where it was.
        return minInclusive;
    }
    uint64_t span = static_cast<uint64_t>(int64_t{maxExclusive} - int64_t{minInclusive});
    // unbiased: multiply-shift with rejection (Lemire)
    uint64_t m = uint64_t{next()} * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        // With span 6 the threshold is 4: draws with `low` under 4 are taken again, which leaves
        // 715827882 for each result.
        uint32_t threshold = static_cast<uint32_t>((uint64_t{1} << 32) % span);
        while (low < threshold) {
            m = uint64_t{next()} * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(int64_t{minInclusive} + static_cast<int64_t>(m >> 32));
}

float Random::value01() {
    // 24 bits so every value is exact in a float and both 0 and 1 can come up
    return static_cast<float>(next() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value01();
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        // Braces evaluate left to right, which fixes the order of the three draws.
        Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

} // namespace eng
