#pragma once
// Putting a game together: the engine with its preferences, resources, seed and screen, the game
// scene registered and its first load asked for. Each face brings its own services.

#include <memory>

#include "app/headless.h"
#include "platform/engine.h"

namespace app {

// The scene loads in the engine's first frame. A preferences file that could not be read (and was set
// aside) is one warning in the log.
std::unique_ptr<eng::Engine> createGame(const GameConfig& config, const eng::Services& services);

} // namespace app
