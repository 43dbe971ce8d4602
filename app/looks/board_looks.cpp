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

// The part of a convex polygon where a * p.x + b * p.y >= k (one step of polygon clipping).
int clipHalf(const Vec2* in, int n, float a, float b, float k, Vec2* out) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Vec2 p = in[i], q = in[(i + 1) % n];
        const float dp = a * p.x + b * p.y - k, dq = a * q.x + b * q.y - k;
        if (dp >= 0) {
            out[m++] = p;
        }
        if ((dp >= 0) != (dq >= 0)) {
            out[m++] = p + (q - p) * (dp / (dp - dq));
        }
    }
    return m;
}
} // namespace

void paintBlockToken(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c) {
    // round, so that a block never passes for a wagon
    batch.ellipse(c.size, c.map, c.color);
}

void paintObstacle(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c) {
    // a heavy barrier block: a dark rim, and black and white stripes across its face, the warning
    // that stands apart from every number's colour
    const float w = c.size.x, h = c.size.y;
    batch.roundedBox({w, h}, h * 0.14f, c.map, scaled(c.color, 0.45f));
    const Vec2 face{w * 0.84f, h * 0.84f};
    batch.roundedBox(face, h * 0.08f, c.map, c.color);
    const Vec2 square[4] = {{-face.x / 2, -face.y / 2},
                            {face.x / 2, -face.y / 2},
                            {face.x / 2, face.y / 2},
                            {-face.x / 2, face.y / 2}};
    const Color stripe{0.12f, 0.12f, 0.14f, c.alpha};
    constexpr int kStripes = 7; // dark and light bands at 45 degrees, dark at both corners
    const float span = (face.x + face.y) / static_cast<float>(kStripes);
    for (int k = 0; k < kStripes; k += 2) {
        const float from = -(face.x + face.y) / 2 + span * static_cast<float>(k);
        Vec2 band[8], cut[8];
        const int n = clipHalf(square, 4, 1, 1, from, band);
        const int m = clipHalf(band, n, -1, -1, -(from + span), cut);
        if (m >= 3) {
            batch.convex(cut, m, c.map, stripe);
        }
    }
}

void paintStation(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c) {
    // a platform, the building on it with a darker roof ridge, and windows
    const float w = c.size.x, h = c.size.y;
    batch.roundedBox({w, h}, h * 0.12f, c.map, lighter(c.color, 0.35f));
    const Affine roof = c.map.movedTo({0, h * 0.12f});
    batch.roundedBox({w * 0.9f, h * 0.62f}, h * 0.1f, roof, c.color);
    batch.box({w * 0.86f, h * 0.07f}, roof, scaled(c.color, 0.65f));
    for (int k = 0; k < 4; ++k) {
        const Affine window = c.map.movedTo({(-0.3f + 0.2f * static_cast<float>(k)) * w, -h * 0.36f});
        batch.box({w * 0.08f, h * 0.1f}, window, Color{0.95f, 0.9f, 0.6f, c.alpha});
    }
}

void paintPerson(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c) {
    const float w = c.size.x, h = c.size.y;
    batch.ellipse({w, h * 0.62f}, c.map, c.color);
    const float d = std::min(std::fabs(w), std::fabs(h)) * 0.5f;
    batch.ellipse({d, d}, c.map.movedTo({0, h * 0.05f}), Color{0.96f, 0.8f, 0.66f, c.alpha});
}

} // namespace app::looks
