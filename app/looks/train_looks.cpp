#include "app/looks/train_looks.h"

namespace app::looks {

using eng::Color;
using eng::Vec2;
using eng::sdl::Affine;
using eng::sdl::lighter;
using eng::sdl::scaled;
using eng::sdl::withAlpha;

namespace {
// The map moved to a point given in fractions of the part's length and width.
Affine at(const eng::sdl::PaintContext& c, float x, float y) {
    Affine a = c.map;
    a.origin = c.map(Vec2{x * c.size.x, y * c.size.y});
    return a;
}
Color dark(float alpha) {
    return {0.16f, 0.17f, 0.2f, alpha};
}
} // namespace

void paintLocomotive(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c) {
    const float w = c.size.x, h = c.size.y;
    batch.box({w * 0.1f, h * 0.86f}, at(c, 0.5f, 0), dark(c.alpha)); // the buffer beam at the front
    batch.roundedBox(c.size, 0.24f * h, c.map, c.color);
    // the cab at the back, a darker roof with a light ridge
    batch.roundedBox({w * 0.36f, h * 0.94f}, 0.2f * h, at(c, -0.32f, 0), scaled(c.color, 0.72f));
    batch.box({w * 0.3f, h * 0.1f}, at(c, -0.32f, 0), withAlpha(lighter(c.color, 0.45f), 0.9f));
    // the chimney and the headlamp show which way it goes
    batch.ellipse({h * 0.26f, h * 0.26f}, at(c, 0.3f, 0), dark(c.alpha));
    batch.ellipse({h * 0.18f, h * 0.18f}, at(c, 0.47f, 0), Color{1.0f, 0.95f, 0.7f, c.alpha});
}

void paintWagon(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c) {
    const float w = c.size.x, h = c.size.y;
    // couplings front and back, the body, and a lighter roof panel
    batch.box({w * 1.24f, h * 0.18f}, c.map, dark(c.alpha));
    batch.roundedBox(c.size, 0.22f * h, c.map, c.color);
    batch.roundedBox({w * 0.74f, h * 0.62f}, 0.16f * h, c.map, withAlpha(lighter(c.color, 0.22f), 0.9f));
}

} // namespace app::looks
