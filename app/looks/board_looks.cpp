#include "app/looks/board_looks.h"

#include <algorithm>
#include <cmath>

namespace app::looks {

using eng::Color;
using eng::Vec2;
using eng::sdl::Affine;
using eng::sdl::lighter;
using eng::sdl::scaled;

namespace {
Affine movedTo(const Affine& map, Vec2 local) {
    Affine a = map;
    a.origin = map(local);
    return a;
}
} // namespace

void paintBlockToken(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c) {
    // round, so that a block never passes for a wagon
    batch.ellipse(c.size, c.map, c.color);
}

void paintStation(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c) {
    // a platform, the building on it with a darker roof ridge, and windows
    const float w = c.size.x, h = c.size.y;
    batch.roundedBox({w, h}, h * 0.12f, c.map, lighter(c.color, 0.35f));
    const Affine roof = movedTo(c.map, {0, h * 0.12f});
    batch.roundedBox({w * 0.9f, h * 0.62f}, h * 0.1f, roof, c.color);
    batch.box({w * 0.86f, h * 0.07f}, roof, scaled(c.color, 0.65f));
    for (int k = 0; k < 4; ++k) {
        const Affine window = movedTo(c.map, {(-0.3f + 0.2f * static_cast<float>(k)) * w, -h * 0.36f});
        batch.box({w * 0.08f, h * 0.1f}, window, Color{0.95f, 0.9f, 0.6f, c.alpha});
    }
}

void paintPerson(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c) {
    const float w = c.size.x, h = c.size.y;
    batch.ellipse({w, h * 0.62f}, c.map, c.color);
    const float d = std::min(std::fabs(w), std::fabs(h)) * 0.5f;
    batch.ellipse({d, d}, movedTo(c.map, {0, h * 0.05f}), Color{0.96f, 0.8f, 0.66f, c.alpha});
}

} // namespace app::looks
