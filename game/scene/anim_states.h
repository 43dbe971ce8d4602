#pragma once
// The animation states the game plays and the flags and numbers it sets on controllers, each named
// once. The window face gives every state its response (app/looks/game_effects.cpp), keyed by these
// names, so a misspelt state does not compile instead of silently playing nothing.

#include <array>

#include "platform/animator.h"

namespace scene::anim {

// ---- states

inline const eng::AnimKey kSpawn{"Spawn"};     // a number block appears where it was placed
inline const eng::AnimKey kDespawn{"Despawn"}; // a block's lifetime runs out: it blinks, then moves
inline const eng::AnimKey kPickup{"Pickup"};   // a part takes a new value (a shift) or eats a block
inline const eng::AnimKey kMerge{"Merge"};     // a part took the value of the equal one behind it
inline const eng::AnimKey kRotate{"Rotate"};   // the locomotive turns
inline const eng::AnimKey kCrash{"Crash"};     // the locomotive crashed
inline const eng::AnimKey kHit{
    "Hit"}; // what the locomotive crashed into: the board's edge, an obstacle, a wagon
inline const eng::AnimKey kClick{"Click"};       // the shift button was pressed
inline const eng::AnimKey kCollect{"Collect"};   // a coin reached the counter
inline const eng::AnimKey kProgress{"Progress"}; // the level's bar, placed along it as far as the train got
inline const eng::AnimKey kComplete{"Complete"}; // the bar of a level won
inline const eng::AnimKey kFailed{"Failed"};     // the bar of a level lost
inline const eng::AnimKey kOnWin{"OnWin"};       // the level's hint after a win
inline const eng::AnimKey kIdle{"Idle"};         // the level's hint at rest
inline const eng::AnimKey kBeckon{"Beckon"};     // a tutorial arrow while it shows
// the screens closing, each played on the screen's own controller
inline const eng::AnimKey kSettingsOutro{"SettingsOutro"};
inline const eng::AnimKey kLevelSelectorOutro{"Outro"};
inline const eng::AnimKey kRatingOutro{"RatingScreenOutro"};

// Every state above.
inline const std::array kStates{
    kSpawn,
    kDespawn,
    kPickup,
    kMerge,
    kRotate,
    kCrash,
    kHit,
    kClick,
    kCollect,
    kProgress,
    kComplete,
    kFailed,
    kOnWin,
    kIdle,
    kBeckon,
    kSettingsOutro,
    kLevelSelectorOutro,
    kRatingOutro,
};

// ---- flags and numbers

inline const eng::AnimKey kRunning{"isRunning"};   // flag: a rider runs from the train to the station
inline const eng::AnimKey kMoveSpeed{"MoveSpeed"}; // number: how fast a pedestrian walks

} // namespace scene::anim
