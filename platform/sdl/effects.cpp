/*
 * Pure functions of time and effect values: the curves give strengths to build an `Effect` from,
 * `combine` merges nested effects, and `applyToColor` uses the result.
 */
#include "platform/sdl/effects.h"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

float bump(double t, double duration) {
    // A zero or negative duration also ends here, before the division.
    if (t < 0 || t >= duration) {
        return 0;
    }
    return static_cast<float>(std::sin(kPi * t / duration));
}

float fall(double t, double duration) {
    if (t < 0 || t >= duration) {
        return 0;
    }
    return static_cast<float>(1.0 - t / duration);
}

void swell(Effect& e, float amount) {
    e.scaleX *= 1 + amount;
    e.scaleY *= 1 + amount;
}

Vec2 shakeAt(double t, float amount) {
    // The unequal frequencies keep the path from being a plain circle.
    return {amount * static_cast<float>(std::sin(t * 83.0)), amount * static_cast<float>(std::cos(t * 71.0))};
}

Color applyToColor(const Effect& e, Color c) {
    float k = std::clamp(e.flashAmount, 0.0f, 1.0f);
    return {c.r + (e.flash.r - c.r) * k, c.g + (e.flash.g - c.g) * k, c.b + (e.flash.b - c.b) * k,
            c.a * std::clamp(e.alpha, 0.0f, 1.0f)};
}

// Scales and opacities multiply and shakes add, while the stronger ring and flash win with their
// colours; `fill` comes from `inner` alone.
Effect combine(const Effect& outer, const Effect& inner) {
    Effect e = inner;
    e.scaleX *= outer.scaleX;
    e.scaleY *= outer.scaleY;
    e.shake = e.shake + outer.shake;
    e.alpha *= outer.alpha;
    if (outer.ring > e.ring) {
        e.ring = outer.ring;
        e.ringColor = outer.ringColor;
    }
    if (outer.flashAmount > e.flashAmount) {
        e.flash = outer.flash;
        e.flashAmount = outer.flashAmount;
    }
    return e;
}

} // namespace eng::sdl
