#pragma once
// The short visible responses to what the game asks of an animation controller. They are read from
// the controller's record (the state and when it was asked, recent triggers, flags and numbers) and
// change only how an object is drawn; the game never waits for them.
//
//   "Pickup"   a quick swell (1.25x) and back, 0.3 s
//   "Merge"    a bigger swell (1.35x) with a white flash, 0.4 s
//   "Rotate"   a small bump (1.12x), 0.18 s
//   "Crash"    a shake that dies down, with a red flash, 0.7 s
//   "Click"    pressed in (0.88x) and back, 0.2 s
//   "Spawn"    pops in from nothing with a little overshoot, 0.35 s
//   "Despawn"  blinks ever faster for 3.3 s, shrinking in the last 0.3 s
//   "OnWin"    a slow golden glow and pulse while it lasts
//   "Collect"  a swell with a golden flash, 0.3 s
//   "Complete" a green flash and swell, 0.5 s; "Failed" a red flash and shake, 0.5 s
//   "Progress" a small swell, 0.25 s
//   "SettingsOutro", "RatingScreenOutro", "Outro"  fade out and shrink a little, 0.5 s
//   "Idle"     nothing
//   any other state or a trigger: a small swell, 0.25 s
//   flag "isRunning" or number "MoveSpeed" above zero: a walking bob

#include <string_view>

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

    bool none() const {
        return scaleX == 1 && scaleY == 1 && shake == Vec2{} && flashAmount == 0 && alpha == 1;
    }
};

// The response to one state, `t` real seconds after it was asked.
Effect stateEffect(std::string_view state, double t);
// The response of a controller at real time `now`: its current state, its latest trigger and its
// walking flags, combined.
Effect animatorEffect(const Animator& a, double now);
// Applies `e` to a colour (flash, then fade).
Color applyToColor(const Effect& e, Color c);
// `inner` applied inside `outer` (a child's controller under a parent's).
Effect combine(const Effect& outer, const Effect& inner);

} // namespace eng::sdl
