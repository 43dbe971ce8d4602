/*
 * Turns filled shapes into triangles in output pixels and hands them to SDL, or to a `DrawRecord`
 * while one is active. Most shapes become an outline that `convex` maps, cleans and appends to the
 * shared vertex and index buffers, where they wait for `flush`. Upright rectangles skip the
 * buffers and go through `fillRect`, which flushes first so that shapes queued earlier stay
 * underneath. After the last shape the caller must call `flush`, or what is queued is not drawn.
 */
#include "platform/sdl/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng::sdl {

namespace {

constexpr float kFringe = 1.0f; // output pixels over which an edge fades out
// Above this many output pixels an upright rounded box is filled as rectangles and four corners.
constexpr float kLargeArea = 12000;

Uint8 toByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// With `alpha` 0 the colour channels stay the same, so a fringe fades in opacity without shifting
// towards black.
SDL_Color toSdl(Color c, float alpha = 1) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a * alpha)};
}

float cross2(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// cos and sin of `quarter` quarter turns plus the fraction `f` of one, exact at the quarter turns
// themselves so that shapes meet their neighbours on the very same line.
Vec2 onCircle(int quarter, float f) {
    // The mask wraps the index: the end of quarter 3 is entry 4 & 3 = 0, the same point where
    // quarter 0 starts.
    static constexpr Vec2 kAxes[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    if (f <= 0) {
        return kAxes[quarter & 3];
    }
    if (f >= 1) {
        return kAxes[(quarter + 1) & 3];
    }
    float a = (static_cast<float>(quarter) + f) * kPi * 0.5f;
    return {std::cos(a), std::sin(a)};
}

// A vector too short to have a direction gives zero instead of a division by almost nothing.
Vec2 normalized(Vec2 v) {
    float l = v.length();
    return l > 1e-6f ? v * (1.0f / l) : Vec2{};
}

// A radius of 20 pixels gives 6 segments; from 36 pixels on the count stays at 12.
int cornerSegments(float radiusPixels) {
    return std::clamp(static_cast<int>(radiusPixels / 3.0f), 2, 12);
}

int ellipseSegments(float radiusPixels) {
    return std::clamp(static_cast<int>(radiusPixels * 1.2f), 12, 64);
}

} // namespace

// Continues the running hash, so the order of calls matters. Bytes are taken as they lie in
// memory: a type with padding could hash differently for equal values.
void DrawRecord::add(const void* data, size_t bytes) {
    // eight bytes at a time: a frame takes down some thousands of vertices
    const auto* p = static_cast<const unsigned char*>(data);
    for (; bytes >= 8; bytes -= 8, p += 8) {
        uint64_t word = 0;
        // Copying avoids a misaligned read, as `p` may point anywhere.
        std::memcpy(&word, p, 8);
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
        // Multiplication carries changes only towards higher bits; this brings them back down to
        // the low ones.
        hash ^= hash >> 29;
    }
    for (; bytes > 0; --bytes, ++p) {
        hash = (hash ^ *p) * 1099511628211ull;
    }
}

// With the slack, a rectangle ending at x = 10 still meets one starting at 10.5, but not one
// starting at 11.
bool overlap(const SDL_FRect& a, const SDL_FRect& b) {
    constexpr float slack = 1; // a shape's edge rounded to the next whole pixel
    return a.x < b.x + b.w + slack && b.x < a.x + a.w + slack && a.y < b.y + b.h + slack &&
           b.y < a.y + a.h + slack;
}

Affine Affine::scaledAbout(Vec2 pivot, float kx, float ky, Vec2 shift) const {
    Affine a;
    a.u = u * kx;
    a.v = v * ky;
    // The distance from the pivot is stretched by the mean of both factors: with 1.2 and 1.0, an
    // origin 10 pixels away moves to 11.
    float k = (kx + ky) * 0.5f;
    a.origin = pivot + (origin - pivot) * k + shift;
    return a;
}

// The first case covers no turn, a half turn and mirroring, the second covers quarter turns. The
// comparison is relative, so it works at any scale; an axis of zero length fails both.
bool Affine::upright() const {
    constexpr float e = 1e-3f;
    return (std::fabs(u.y) < e * std::fabs(u.x) && std::fabs(v.x) < e * std::fabs(v.y)) ||
           (std::fabs(u.x) < e * std::fabs(u.y) && std::fabs(v.y) < e * std::fabs(v.x));
}

void Batch::clear() {
    vertices_.clear();
    indices_.clear();
}

// The points must go around a convex outline in order, in either direction. Each call adds n solid
// vertices followed by n transparent ones, n being the count after near-duplicates are dropped.
void Batch::convex(const Vec2* points, int n, const Affine& map, Color color) {
    if (n < 3 || color.a <= 0.002f) {
        return;
    }
    // points that fall together (where a rounded end has no straight side) would leave an edge
    // without a direction
    mapped_.clear();
    for (int i = 0; i < n; ++i) {
        Vec2 p = map(points[i]);
        if (mapped_.empty() || (p - mapped_.back()).length() > 0.01f) {
            mapped_.push_back(p);
        }
    }
    // The outline is closed, so the last points are also compared with the first.
    while (mapped_.size() > 1 && (mapped_.front() - mapped_.back()).length() <= 0.01f) {
        mapped_.pop_back();
    }
    n = static_cast<int>(mapped_.size());
    const auto at = [this](int k) -> const Vec2& {
        return mapped_[static_cast<size_t>(k)];
    };
    if (n < 3) {
        return;
    }
    // The sum is twice the signed area; its sign tells which way the outline runs.
    float area = 0;
    for (int i = 0; i < n; ++i) {
        area += cross2(at(i), at((i + 1) % n));
    }
    if (std::fabs(area) < 0.01f) {
        return; // less than a pixel: nothing to see
    }
    // Flips the side normals so they point outwards for either direction. For the square (0,0),
    // (1,0), (1,1), (0,1) the sum is positive, and the first side gets the normal (0,-1), away
    // from the inside.
    const float orient = area > 0 ? 1.0f : -1.0f;
    const SDL_Color solid = toSdl(color);
    const SDL_Color clear = toSdl(color, 0);

    // Indices count from here because earlier shapes may still be queued in the same buffers.
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < n; ++i) {
        vertices_.push_back({{at(i).x, at(i).y}, solid, {0, 0}});
    }
    for (int i = 0; i < n; ++i) {
        Vec2 prev = at((i + n - 1) % n), cur = at(i), next = at((i + 1) % n);
        Vec2 d0 = normalized(cur - prev), d1 = normalized(next - cur);
        Vec2 n0{d0.y * orient, -d0.x * orient}, n1{d1.y * orient, -d1.x * orient};
        Vec2 nm = normalized(n0 + n1);
        // `c` is the cosine between the corner's direction and a side's normal. Dividing by it
        // keeps the fringe one pixel wide along both sides: a right angle has c = 0.71 and moves
        // out 1.41 pixels. The lower bound stops sharp tips at about 2.9 pixels.
        float c = std::max(0.35f, nm.x * n1.x + nm.y * n1.y);
        Vec2 out = cur + nm * (kFringe / c);
        vertices_.push_back({{out.x, out.y}, clear, {0, 0}});
    }
    // the inside as a strip zig-zagging between the two sides of the outline: after each triangle
    // the cut (a, b) closes what is left
    indices_.insert(indices_.end(), {base, base + 1, base + n - 1});
    // For six points the first triangle is 0,1,5 and the loop adds 1,5,2 then 5,2,4 then 2,4,3: n
    // - 2 in all. For three points the loop does not run.
    int a = 1, b = n - 1, lo = 2, hi = n - 2;
    bool fromLow = true;
    while (lo <= hi) {
        int c = fromLow ? lo++ : hi--;
        indices_.insert(indices_.end(), {base + a, base + b, base + c});
        a = b;
        b = c;
        fromLow = !fromLow;
    }
    // the fringe
    for (int i = 0; i < n; ++i) {
        // Each side gets two triangles between its solid and transparent ends, the last side
        // wrapping round to point 0.
        int j = (i + 1) % n;
        int ii = base + i, ij = base + j, oi = base + n + i, oj = base + n + j;
        indices_.insert(indices_.end(), {ii, oj, ij, ii, oi, oj});
    }
}

void Batch::fillRect(float x0, float y0, float x1, float y1, Color color) {
    if (renderer_ == nullptr || color.a <= 0.002f) {
        return;
    }
    // Queued shapes must reach the screen, or the record, before this rectangle, which does not
    // wait in the buffers.
    flush();
    const SDL_Color c = toSdl(color);
    // edges on whole pixels, so rectangles that share an edge neither overlap nor leave a gap
    const int left = static_cast<int>(std::lround(std::min(x0, x1)));
    const int right = static_cast<int>(std::lround(std::max(x0, x1)));
    const int top = static_cast<int>(std::lround(std::min(y0, y1)));
    const int bottom = static_cast<int>(std::lround(std::max(y0, y1)));
    // A sliver can round away entirely: edges at 10.1 and 10.4 both become 10.
    if (right <= left || bottom <= top) {
        return;
    }
    const SDL_Rect r{left, top, right - left, bottom - top};
    if (record_ != nullptr && record_->active) {
        // Empty `covers` means that nothing has been taken down in this pass, including by the
        // flush above.
        if (record_->covers.empty() && c.a == 255) {
            record_->opaqueFirst = r;
        }
        record_->add(r);
        record_->add(c);
        record_->cover({static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                        static_cast<float>(r.h)});
        return;
    }
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    // an opaque fill needs no blending, which makes it several times faster
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderFillRect(renderer_, &r);
    // Geometry without a texture is drawn with the renderer's draw blend mode, so leaving it at
    // none would spoil the fading fringes of later shapes.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Batch::box(Vec2 size, const Affine& map, Color color) {
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    if (map.upright() && renderer_ != nullptr) {
        // Two opposite corners are enough even after a quarter turn or a mirroring, because
        // `fillRect` sorts the coordinates. Without a renderer the box becomes a polygon in the
        // buffers instead.
        Vec2 a = map({-hx, -hy}), b = map({hx, hy});
        fillRect(a.x, a.y, b.x, b.y, color);
        return;
    }
    const Vec2 pts[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    convex(pts, 4, map, color);
}

// Expects at least one segment. The centre is followed by pairs of vertices, one on the arc and
// one on the fringe, so step s starts at base + 1 + 2 * s.
void Batch::corner(Vec2 centre, Vec2 ru, Vec2 rv, int quarter, int segs, Color color) {
    const SDL_Color solid = toSdl(color);
    const SDL_Color clear = toSdl(color, 0);
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back({{centre.x, centre.y}, solid, {0, 0}});
    const float rpx = std::max(ru.length(), rv.length());
    for (int s = 0; s <= segs; ++s) {
        Vec2 cs = onCircle(quarter, static_cast<float>(s) / static_cast<float>(segs));
        Vec2 d = ru * cs.x + rv * cs.y;
        Vec2 p = centre + d;
        // Lengthens the radius by one pixel: at 4 pixels the factor is 5 / 4. The lower bound
        // avoids dividing by zero when the corner has no size.
        Vec2 out = centre + d * ((rpx + kFringe) / std::max(rpx, 1e-3f));
        vertices_.push_back({{p.x, p.y}, solid, {0, 0}});
        vertices_.push_back({{out.x, out.y}, clear, {0, 0}});
    }
    for (int s = 0; s < segs; ++s) {
        int p0 = base + 1 + 2 * s, o0 = p0 + 1, p1 = p0 + 2, o1 = p0 + 3;
        // One solid slice from the centre, then two triangles for the fringe outside it. The
        // straight edges get no fringe, since they meet the neighbouring rectangles.
        indices_.insert(indices_.end(), {base, p0, p1, p0, o1, p1, p0, o0, o1});
    }
}

void Batch::roundedBox(Vec2 size, float radius, const Affine& map, Color color) {
    const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    const float r = std::clamp(radius, 0.0f, std::min(hx, hy));
    if (r <= 1e-4f) {
        box(size, map, color);
        return;
    }
    const float pixels = r * std::min(map.u.length(), map.v.length());
    const int segs = cornerSegments(pixels);
    // The box's area in output pixels: 200 by 100 at scale 1 is 20000 and takes the large path,
    // while 100 by 100 stays a single polygon.
    const float area = 4 * hx * hy * map.u.length() * map.v.length();
    if (map.upright() && renderer_ != nullptr && area > kLargeArea) {
        // a large upright box: three rectangles and four quarter discs, all meeting on whole pixels
        // so that a see-through box shows no seams
        const Vec2 a = map({-hx, -hy}), b = map({hx, hy});
        const float left = std::round(std::min(a.x, b.x)), right = std::round(std::max(a.x, b.x));
        const float top = std::round(std::min(a.y, b.y)), bottom = std::round(std::max(a.y, b.y));
        // In an upright map one of the two x parts is practically zero, so the sum is the scale
        // along the screen's x whichever axis lies there. Half the width, rounded down, is the
        // limit, so that left and right corners cannot overlap.
        const float rx = std::min(std::round(r * (std::fabs(map.u.x) + std::fabs(map.v.x))),
                                  std::floor((right - left) * 0.5f));
        const float ry = std::min(std::round(r * (std::fabs(map.u.y) + std::fabs(map.v.y))),
                                  std::floor((bottom - top) * 0.5f));
        const float xl = left + rx, xr = right - rx, yt = top + ry, yb = bottom - ry;
        // The middle column has the full height and the side strips run only between the corners,
        // so no pixel of the rectangles is blended twice. They are drawn at once, while the
        // corners wait for the next flush.
        fillRect(xl, top, xr, bottom, color);
        fillRect(left, yt, xl, yb, color);
        fillRect(xr, yt, right, yb, color);
        const Vec2 ru{rx, 0}, rv{0, -ry}; // angles counted upward on the screen
        corner({xr, yt}, ru, rv, 0, segs, color);
        corner({xl, yt}, ru, rv, 1, segs, color);
        corner({xl, yb}, ru, rv, 2, segs, color);
        corner({xr, yb}, ru, rv, 3, segs, color);
        return;
    }
    scratch_.clear();
    // The centres follow the order of the quarters, so the four arcs join into one outline and the
    // straight sides arise between them.
    const Vec2 centres[4] = {
        {hx - r, hy - r}, {-(hx - r), hy - r}, {-(hx - r), -(hy - r)}, {hx - r, -(hy - r)}};
    for (int c = 0; c < 4; ++c) {
        for (int s = 0; s <= segs; ++s) {
            scratch_.push_back(centres[c] +
                               onCircle(c, static_cast<float>(s) / static_cast<float>(segs)) * r);
        }
    }
    convex(scratch_.data(), static_cast<int>(scratch_.size()), map, color);
}

void Batch::ellipse(Vec2 size, const Affine& map, Color color) {
    const float rx = std::fabs(size.x) * 0.5f, ry = std::fabs(size.y) * 0.5f;
    const float pixels = std::max(rx * map.u.length(), ry * map.v.length());
    const int segs = ellipseSegments(pixels);
    scratch_.clear();
    // The starting point is not repeated at the end, because `convex` closes the outline itself.
    for (int s = 0; s < segs; ++s) {
        float a = static_cast<float>(s) / static_cast<float>(segs) * 2.0f * kPi;
        scratch_.emplace_back(std::cos(a) * rx, std::sin(a) * ry);
    }
    convex(scratch_.data(), segs, map, color);
}

void Batch::roundedBar(Vec2 size, float radius, float fraction, const Affine& map, Color color) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (fraction <= 0) {
        return;
    }
    // the filled part keeps its left end where the full bar's is
    Affine shifted = map;
    float width = size.x * fraction;
    // For a bar 100 wide filled to 0.25, the width is 25 and its centre moves to -50 + 12.5 =
    // -37.5, so it spans -50 to -25.
    shifted.origin = map(Vec2{-size.x * 0.5f + width * 0.5f, 0});
    roundedBox({width, size.y}, std::min(radius, width * 0.5f), shifted, color);
}

void Batch::flush() {
    if (record_ != nullptr && record_->active && !indices_.empty()) {
        record_->add(vertices_.data(), vertices_.size() * sizeof(SDL_Vertex));
        record_->add(indices_.data(), indices_.size() * sizeof(int));
        // The rectangle covers all queued vertices, the transparent fringe included.
        float x0 = vertices_[0].position.x, x1 = x0, y0 = vertices_[0].position.y, y1 = y0;
        for (const SDL_Vertex& v : vertices_) {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        record_->cover({x0, y0, x1 - x0, y1 - y0});
    } else if (renderer_ != nullptr && !indices_.empty()) {
        SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    }
    // The buffers are emptied on every path, so a recorded pass, or a batch without a renderer,
    // leaves nothing behind for the next one.
    clear();
}

} // namespace eng::sdl
