#pragma once
// How the game's animation states look in the window: the responses the renderer shows for what the
// game asks of a controller. Every state the game names (game/scene/anim_states.h) has its entry:
//
//   "Pickup"   a quick swell (1.25x) and back, 0.3 s
//   "Merge"    a bigger swell (1.35x) with a white flash, 0.4 s
//   "Rotate"   a small bump (1.12x), 0.18 s
//   "Crash"    a shake that dies down, with a red flash, 0.7 s
//   "Click"    pressed in (0.88x) and back, 0.2 s
//   "Spawn"    pops in from nothing with a little overshoot, 0.35 s
//   "Despawn"  blinks ever faster for 3.3 s, shrinking in the last 0.3 s
//   "Beckon"   a tutorial arrow's pulse, again every 0.9 s while it shows
//   "OnWin"    a slow golden glow and pulse while it lasts
//   "Collect"  a swell with a golden flash, 0.3 s
//   "Complete" a green flash and swell, 0.5 s; "Failed" a red flash and shake, 0.5 s
//   "Progress" nothing of its own: the bar is filled as far as its clip was placed
//   "SettingsOutro", "RatingScreenOutro", "Outro"  fade out and shrink a little, 0.5 s
//   "Idle"     nothing
//   a state the game does not name (a pedestrian's pose the scene binds) or a trigger: a small
//              swell, 0.25 s
//   flag "isRunning" or number "MoveSpeed" above zero: a walking bob
//
// With reduced motion (the player's option, read as each frame is drawn) nothing shakes, blinks, beats
// or bobs: flashes become soft tints, the hint's arrow and the win's glow stand still, a block about
// to move wears a still ring, and a rider who gets off fades in where it runs to.

#include "platform/animator.h"
#include "platform/sdl/effects.h"

namespace app::looks {

// The response to one state, `t` real seconds after it was asked.
eng::sdl::Effect stateEffect(eng::AnimKey state, double t);
// Whether the state has an entry of its own (a state without one gets the small swell).
bool hasResponse(eng::AnimKey state);
// The response of a controller at real time `now`: its current state, its latest trigger and its
// walking flags, combined. The window's renderer is given this one.
eng::sdl::Effect animatorEffect(const eng::Animator& a, double now);

} // namespace app::looks
