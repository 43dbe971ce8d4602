/*
 * Draws a coin, the progress bar and two buttons by stacking flat shapes in a batch, each later
 * shape lying over the earlier ones. The painters take their proportions from the size in the
 * paint context and place the shapes through its map, so the same code serves a small or a large
 * piece. Both buttons lay down a shared face first and put a dark icon on it. Nothing is
 * remembered between calls.
 */
#include "app/looks/interface_looks.h"

#include <algorithm>
#include <cmath>

namespace app::looks {

using eng::Color;
using eng::Vec2;
using eng::sdl::Affine;
using eng::sdl::lighter;
using eng::sdl::scaled;
using eng::sdl::withAlpha;

namespace {
const Color kIcon{0.10f, 0.12f, 0.16f, 1}; // the dark of the board's surroundings

void buttonFace(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c) {
    batch.roundedBox(c.size, c.size.y * 0.3f, c.map, c.color);
}
} // namespace

void paintCoin(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c) {
    // a darker rim, the face with a raised ring, and a glint at the upper left
    const Vec2 s = c.size;
    batch.ellipse(s, c.map, scaled(c.color, 0.7f));
    batch.ellipse(s * 0.84f, c.map, c.color);
    batch.ellipse(s * 0.58f, c.map, scaled(c.color, 0.82f));
    batch.ellipse(s * 0.46f, c.map, lighter(c.color, 0.15f));
    batch.ellipse({s.x * 0.24f, s.y * 0.14f}, c.map.movedTo({-s.x * 0.17f, s.y * 0.2f}),
                  Color{1, 1, 1, 0.6f * c.alpha});
}

void paintProgressBar(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c) {
    // a dark bed with sleepers, the stretch travelled in the bar's colour, a lamp where it has got to
    const float w = c.size.x, h = c.size.y;
    batch.roundedBox({w, h}, h * 0.5f, c.map, Color{0.04f, 0.05f, 0.08f, 0.65f * c.alpha});
    // One sleeper for every 0.9 of the height, and at least two: a 300 by 20 bar gets 300 / 18,
    // cut to 16, with the first centred at -140.625.
    const int sleepers = std::max(2, static_cast<int>(w / (h * 0.9f)));
    for (int k = 0; k < sleepers; ++k) {
        const float x = -w * 0.5f + (static_cast<float>(k) + 0.5f) * w / static_cast<float>(sleepers);
        batch.box({h * 0.2f, h * 0.64f}, c.map.movedTo({x, 0}), Color{0.42f, 0.36f, 0.3f, 0.8f * c.alpha});
    }
    // An empty bar shows just its bed and sleepers, without the lamp.
    if (c.fill <= 0) {
        return;
    }
    const Affine inner = c.map.movedTo({0, 0});
    batch.roundedBar({w - h * 0.3f, h * 0.56f}, h * 0.28f, c.fill, inner, c.color);
    batch.roundedBar({w - h * 0.3f, h * 0.16f}, h * 0.08f, c.fill, c.map.movedTo({0, h * 0.1f}),
                     withAlpha(lighter(c.color, 0.6f), 0.7f));
    // The lamp sits at the end of the filled stretch. At 300 by 20 and a fill of 1 that is 147,
    // which the clamp pulls back to 141 so that the lamp stays inside the right end.
    const float head = -w * 0.5f + h * 0.15f + (w - h * 0.3f) * c.fill;
    batch.ellipse({h * 0.9f, h * 0.9f}, c.map.movedTo({std::min(head, w * 0.5f - h * 0.45f), 0}),
                  lighter(c.color, 0.55f));
}

void paintSettingsButton(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c) {
    buttonFace(batch, c);
    // a ring with eight teeth round it, and its hole in the face's colour
    const float d = std::min(c.size.x, c.size.y);
    const Color ink = withAlpha(kIcon, c.alpha);
    // Four bars through the centre, 45 degrees apart, give eight teeth, since each sticks out at
    // both ends: 0.6 long against a ring of 0.46. Turning both axes of the map keeps them square
    // to each other.
    for (int k = 0; k < 4; ++k) {
        const float a = static_cast<float>(k) * eng::kPi / 4;
        Affine tooth = c.map;
        tooth.u = c.map.u * std::cos(a) + c.map.v * std::sin(a);
        tooth.v = c.map.v * std::cos(a) - c.map.u * std::sin(a);
        batch.box({d * 0.6f, d * 0.13f}, tooth, ink);
    }
    batch.ellipse({d * 0.46f, d * 0.46f}, c.map, ink);
    // The hole is paint, not a gap, so it has to come last to cover the ring and the crossing
    // bars.
    batch.ellipse({d * 0.2f, d * 0.2f}, c.map, c.color);
}

void paintLevelsButton(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c) {
    buttonFace(batch, c);
    const float d = std::min(c.size.x, c.size.y);
    for (int k = -1; k <= 1; ++k) {
        batch.roundedBox({d * 0.5f, d * 0.1f}, d * 0.05f,
                         c.map.movedTo({0, static_cast<float>(k) * d * 0.2f}), withAlpha(kIcon, c.alpha));
    }
}

} // namespace app::looks
