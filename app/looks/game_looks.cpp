/*
 * Pairs the scene's look keys with the functions that paint them, so that the renderer can find a
 * painter by key; the window's set-up fills the registry before handing it to the renderer.
 */
#include "app/looks/game_looks.h"

#include "app/looks/board_looks.h"
#include "app/looks/effect_looks.h"
#include "app/looks/interface_looks.h"
#include "app/looks/train_looks.h"
#include "game/scene/looks.h"

namespace app::looks {

void registerGameLooks(eng::sdl::LookRegistry& registry) {
    namespace key = scene::looks;
    registry.add(key::kLocomotive, {paintLocomotive});
    registry.add(key::kWagon, {paintWagon});
    registry.add(key::kBlockToken, {paintBlockToken});
    registry.add(key::kObstacle, {paintObstacle});
    // one large look standing alone: a picture of it would save little
    registry.add(key::kStation, {paintStation, false});
    registry.add(key::kPerson, {paintPerson});
    // A kept picture would freeze the burst at one moment.
    registry.add(key::kConfetti, {paintConfetti, false});
    registry.add(key::kCoin, {paintCoin});
    registry.add(key::kProgressBar, {paintProgressBar});
}

} // namespace app::looks
