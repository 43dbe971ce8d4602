#pragma once
// The looks the scene gives its objects, each named once. The window face paints each of them
// (app/looks); without a painter an object shows its generic shape.

#include "platform/render.h"

namespace scene::looks {

inline const eng::LookKey kLocomotive{"Locomotive"}; // the locomotive's body
inline const eng::LookKey kWagon{"Wagon"};           // a wagon's body
inline const eng::LookKey kBlockToken{"BlockToken"}; // a number block's round token
inline const eng::LookKey kObstacle{"Obstacle"};     // a barrier block, striped for danger
inline const eng::LookKey kStation{"Station"};       // the station's building above the board
inline const eng::LookKey kPerson{"Person"};         // a townsperson strolling, seen from above
inline const eng::LookKey kRider{"Rider"};           // a rider, waiting, seated or getting off
inline const eng::LookKey kConfetti{"Confetti"};     // the burst of the win effect
inline const eng::LookKey kCoin{"Coin"};             // the counter's coin, and every coin in flight
// the round buttons of the top bar, each a picture of what it opens
inline const eng::LookKey kSettingsButton{"SettingsButton"}; // a gear
inline const eng::LookKey kLevelsButton{"LevelsButton"};     // the level path
// the level's bar: how far the train has got
inline const eng::LookKey kProgressBar{"ProgressBar"};

} // namespace scene::looks
