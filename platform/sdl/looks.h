#pragma once
// Painters of the scene's own looks. The window face draws generic shapes itself; a mesh renderer
// or an interface image whose look key has a painter here is drawn by that painter instead, through
// the same batch of filled shapes (an image's look in its rect, in reference pixels), or by the
// look's vector file where it has one that can be drawn (platform/sdl/art.h). The renderer still
// draws the soft shadow below a raised look. The game registers its painters and files
// (app/looks); the engine knows none of them.

#include <functional>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/math.h"
#include "platform/render.h"
#include "platform/sdl/geometry.h"

namespace eng::sdl {

// What a painter draws with: where the look stands and what the scene gave it.
struct PaintContext {
    Affine map;  // the look's own units (its renderer's size, centred on its origin) to output pixels
    Vec2 size;   // the renderer's size, in the look's own units
    Color color; // the material's colour, with any flash and fade of an animation response
    Finish finish = Finish::Matte;
    float alpha = 1;  // color.a, for the painter's own details (a window, a lamp) in fixed colours
    float unit = 1;   // output pixels a board unit (a reference pixel, for an interface image)
    double shown = 0; // real seconds since the object came into view; 0 for a look kept as a picture
    float fill = 1;   // how much of an interface image is filled (its fill amount, or its animation's)
};

struct Painter {
    std::function<void(Batch&, const PaintContext&)> paint;
    // A look that stays the same while shown (and within about 1.3 times its size) may be drawn once
    // into a picture of its own and copied from then on; one that moves with time (a burst of
    // confetti) is drawn afresh every frame.
    bool keepAsPicture = true;
    // The look's vector file ("art/locomotive", platform/sdl/art.h), drawn in place of the painter
    // when it can be; the painter stays the fallback. Empty: the look is always painted.
    std::string art;
};

class LookRegistry {
public:
    // Registers (or replaces) the painter of `key`; the empty key is not a look and is ignored.
    void add(const LookKey& key, Painter painter);
    // The painter of `key`, or nullptr: the object is drawn as its generic shape.
    const Painter* find(const LookKey& key) const;

private:
    std::vector<Painter> painters_; // by key id; an empty function where none is registered
};

// Colour steps the painters share.
inline Color scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
inline Color lighter(Color c, float t) {
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}
inline Color withAlpha(Color c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}

} // namespace eng::sdl
