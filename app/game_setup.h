#pragma once
// Putting a game together: the engine with its preferences, resources, seed and screen, the game
// scene registered and its first load asked for. Each face brings its own services.

#include <memory>
#include <string>

#include "app/headless.h"
#include "platform/engine.h"

namespace app {

struct CreatedGame {
    std::unique_ptr<eng::Engine> engine;
    std::string prefsProblem; // a preferences file that could not be read, set aside; empty when fine
};

// The scene loads in the engine's first frame. A preferences problem is also written to the log.
CreatedGame createGame(const GameConfig& config, const eng::Services& services);

} // namespace app
