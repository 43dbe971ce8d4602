#pragma once
// Filled shapes for SDL_RenderGeometry. Every shape is made of convex polygons, mapped from the
// shape's own units to output pixels, cut into strips of triangles (SDL's software renderer fills
// a triangle's whole bounding box, so thin slices cost far less than a fan), with a one-pixel
// fringe that fades to transparent so that edges look smooth at any angle. Rectangles that stand
// upright on the screen are filled as rectangles, and opaque ones without blending: that is what
// keeps a full-screen board cheap.
//
// The buffers are kept between frames, so a steady frame fills them without allocating.

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace eng::sdl {

// What a pass of drawing would put on the screen, taken down instead of drawn: a hash of every
// drawing call with what it draws, and the rectangle each call covers. Two passes with the same
// hash draw the same pixels; two runs of calls whose rectangles do not meet may be drawn in either
// order. The buffer is kept between frames.
struct DrawRecord {
    bool active = false; // while set, the calls are taken down and nothing is drawn
    uint64_t hash = 0;
    std::vector<SDL_FRect> covers;
    // The pass's first call, when it is an opaque rectangle: what lies under it needs no clearing.
    SDL_Rect opaqueFirst{};

    void start() {
        active = true;
        hash = 1469598103934665603ull;
        covers.clear();
        opaqueFirst = {};
    }
    void add(const void* data, size_t bytes);
    template <class T> void add(const T& value) { add(&value, sizeof value); }
    void cover(SDL_FRect r) { covers.push_back(r); }
};

// Whether two rectangles share any pixel, counting a pixel's rounding on either side.
bool overlap(const SDL_FRect& a, const SDL_FRect& b);

// A shape's local units to output pixels: p -> origin + u * p.x + v * p.y.
struct Affine {
    Vec2 origin;
    Vec2 u{1, 0};
    Vec2 v{0, 1};
    Vec2 operator()(Vec2 p) const { return origin + u * p.x + v * p.y; }
    // The same map scaled by kx, ky along its own axes about the output point `pivot`, then moved
    // by `shift` pixels.
    Affine scaledAbout(Vec2 pivot, float kx, float ky, Vec2 shift) const;
    // True when the local axes lie along the output's axes (no turn other than a quarter turn).
    bool upright() const;
    // The same map with its origin moved to the local point `local` (a part drawn off the centre).
    Affine movedTo(Vec2 local) const {
        Affine a = *this;
        a.origin = (*this)(local);
        return a;
    }
};

class Batch {
public:
    explicit Batch(SDL_Renderer* renderer = nullptr) : renderer_(renderer) {}
    void setRenderer(SDL_Renderer* r) { renderer_ = r; }
    // While `record` is active, what the batch would draw is taken down there instead.
    void setRecord(DrawRecord* record) { record_ = record; }
    void clear();
    bool empty() const { return indices_.empty(); }

    void convex(const Vec2* points, int n, const Affine& map, Color color);
    void box(Vec2 size, const Affine& map, Color color);
    // Corners of `radius` local units (clamped to half the shorter side).
    void roundedBox(Vec2 size, float radius, const Affine& map, Color color);
    void ellipse(Vec2 size, const Affine& map, Color color);
    // The left `fraction` of a rounded box, for filled bars.
    void roundedBar(Vec2 size, float radius, float fraction, const Affine& map, Color color);

    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    // Draws what was added and clears the batch.
    void flush();

private:
    // An upright rectangle in output pixels, drawn at once (after whatever is queued).
    void fillRect(float x0, float y0, float x1, float y1, Color color);
    // A quarter disc at `centre` (output pixels), the `quarter`-th counted from `ru` toward `rv`,
    // its fringe on the arc only.
    void corner(Vec2 centre, Vec2 ru, Vec2 rv, int quarter, int segs, Color color);

    SDL_Renderer* renderer_;
    DrawRecord* record_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vec2> scratch_; // outline points in local units
    std::vector<Vec2> mapped_;  // the same in output pixels
};

} // namespace eng::sdl
