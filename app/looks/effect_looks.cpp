/*
 * Paints one moment of a repeating burst from the time shown alone. Nothing is stored between
 * calls: a number sequence restarted each time gives the pieces the same flight again, and the
 * phase within the burst decides where each stands, how far it has turned and how faded it is.
 */
#include "app/looks/effect_looks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace app::looks {

using eng::Color;
using eng::Vec2;

void paintConfetti(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c) {
    constexpr int kPieces = 70;
    constexpr double kBurst = 2.5;
    static constexpr Color kColors[] = {{1.0f, 0.84f, 0.25f, 1},  {0.95f, 0.45f, 0.6f, 1},
                                        {0.35f, 0.75f, 0.95f, 1}, {0.4f, 0.85f, 0.5f, 1},
                                        {0.98f, 0.6f, 0.2f, 1},   {1, 1, 1, 1}};
    const float phase = static_cast<float>(std::fmod(c.shown, kBurst));
    const float reach = std::max(std::fabs(c.size.x), std::fabs(c.size.y)) * 0.9f;
    const float fade = std::clamp((static_cast<float>(kBurst) - phase) / 0.8f, 0.0f, 1.0f);
    if (phase < 0.5f) {
        Color glow = c.color;
        glow.a *= 1 - phase / 0.5f;
        batch.ellipse(c.size * (0.6f + phase), c.map, glow);
    }
    // the same pieces every burst: their directions, speeds and spins come from a fixed sequence
    uint32_t seed = 0x9E3779B9u;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return static_cast<float>(seed & 0xFFFF) / 65535.0f;
    };
    const float ease = 1 - std::exp(-3.0f * phase);
    for (int i = 0; i < kPieces; ++i) {
        // Each piece takes four numbers in this order; drawing one more or fewer would change this
        // piece and those after it.
        const float angle = next() * 2 * eng::kPi, speed = 0.35f + 0.65f * next(),
                    spin = (next() - 0.5f) * 14;
        const float size = 0.14f + 0.1f * next();
        Vec2 at =
            Vec2{std::cos(angle), std::sin(angle)} * (reach * speed * ease) + Vec2{0, -0.45f * phase * phase};
        eng::sdl::Affine piece;
        // Only the map's origin is taken, so pieces fall down the screen even when the part is
        // turned; y is flipped for the output.
        piece.origin = c.map.origin + Vec2{at.x, -at.y} * c.unit;
        const float a = angle + spin * phase;
        piece.u = Vec2{std::cos(a), std::sin(a)} * c.unit;
        // The short side swings between 0.45 and its full length, as if the paper tumbled.
        piece.v = Vec2{-std::sin(a), std::cos(a)} *
                  (c.unit * (0.45f + 0.55f * std::fabs(std::cos(phase * 9 + angle))));
        batch.box({size, size * 0.6f}, piece, eng::sdl::withAlpha(kColors[i % 6], fade));
    }
}

} // namespace app::looks
