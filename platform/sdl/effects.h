#pragma once
// The short visible responses to what the game asks of an animation controller: a swell, a shake,
// a flash of colour, a fade. They change only how an object is drawn; the game never waits for them.
// Which response a controller's record calls for (its state and when it was asked, its triggers,
// flags and numbers) is the game's own table, handed to the renderer as an AnimatorEffects function;
// the curves here are the pieces such a table is made of.

#include <functional>
#include <optional>

#include "platform/math.h"

namespace eng {
class Animator;
}

namespace eng::sdl {

struct Effect {
    float scaleX = 1;
    float scaleY = 1;
    Vec2 shake; // in the object's size units: fractions of about one board unit or 40 interface pixels
    Color flash{1, 1, 1, 1};
    float flashAmount = 0; // 0: the object's own colour, 1: the flash colour
    float alpha = 1;
    // A ring drawn around a shape in the world, at this opacity (0: none), in `ringColor`; it stands
    // still where a swell or a flash would move, for a player who asked for less motion.
    float ring = 0;
    Color ringColor{1, 1, 1, 1};
    // How much of an interface image its controller's animation fills (a bar scrubbed along its
    // clip), 0 .. 1; none: the image's own fill amount.
    std::optional<float> fill;

    bool none() const {
        return scaleX == 1 && scaleY == 1 && shake == Vec2{} && flashAmount == 0 && alpha == 1 && ring == 0 &&
               !fill;
    }
};

// The response of a controller at real time `now` (seconds since the start, as its record keeps them).
using AnimatorEffects = std::function<Effect(const Animator& a, double now)>;

// A bump 0 -> 1 -> 0 over `duration` seconds; 0 outside it.
float bump(double t, double duration);
// 1 -> 0 over `duration` seconds; 0 outside it.
float fall(double t, double duration);
// Grows (or, below zero, shrinks) the effect by `amount` of its size.
void swell(Effect& e, float amount);
// A jitter of `amount` at time `t`.
Vec2 shakeAt(double t, float amount);

// Applies `e` to a colour (flash, then fade).
Color applyToColor(const Effect& e, Color c);
// `inner` applied inside `outer` (a child's controller under a parent's).
Effect combine(const Effect& outer, const Effect& inner);

} // namespace eng::sdl
