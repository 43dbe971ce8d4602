#include "app/looks/game_looks.h"

#include "app/looks/board_looks.h"
#include "app/looks/effect_looks.h"
#include "app/looks/interface_looks.h"
#include "app/looks/train_looks.h"
#include "game/scene/looks.h"

namespace app::looks {

void registerGameLooks(eng::sdl::LookRegistry& registry) {
    namespace key = scene::looks;
    // the pictures come from their files (resources/art/); the painters draw a look whose file is
    // missing or broken, and what is computed from the game (the bar, the confetti)
    registry.add(key::kLocomotive, {paintLocomotive, true, "art/locomotive"});
    registry.add(key::kWagon, {paintWagon, true, "art/wagon"});
    registry.add(key::kBlockToken, {paintBlockToken, true, "art/block"});
    registry.add(key::kObstacle, {paintObstacle, true, "art/obstacle"});
    // kept as one picture where it is small enough: its file's layers and shadow in one copy
    registry.add(key::kStation, {paintStation, true, "art/station"});
    registry.add(key::kPerson, {paintPerson, true, "art/pedestrian"});
    registry.add(key::kRider, {paintPerson, true, "art/rider"});
    registry.add(key::kConfetti, {paintConfetti, false, ""});
    registry.add(key::kCoin, {paintCoin, true, "art/coin"});
    registry.add(key::kProgressBar, {paintProgressBar, true, ""});
    registry.add(key::kSettingsButton, {paintSettingsButton, true, "art/settings-button"});
    registry.add(key::kLevelsButton, {paintLevelsButton, true, "art/levels-button"});
}

} // namespace app::looks
