/*
 * Builds an engine from a game's configuration, registers the game scene and asks for its first
 * load.
 */
#include "app/game_setup.h"

#include <string>

#include "game/scene/game_scene.h"
#include "platform/prefs.h"
#include "platform/resources.h"

namespace app {

std::unique_ptr<eng::Engine> createGame(const GameConfig& config, const eng::Services& services) {
    scene::resetClassWideState();
    eng::Prefs prefs = config.dataDir ? eng::Prefs(*config.dataDir) : eng::Prefs();
    // Copied out before `prefs` is moved into the engine. The warning has to wait until the engine
    // exists, since it goes through the engine's log.
    const std::string prefsProblem = prefs.problem();
    eng::Resources resources = config.resources ? eng::Resources(*config.resources) : eng::Resources();
    eng::EngineConfig ec;
    ec.seed = config.seed;
    ec.screenWidth = config.screenWidth;
    ec.screenHeight = config.screenHeight;
    auto engine = std::make_unique<eng::Engine>(services, std::move(prefs), std::move(resources), ec);
    if (!prefsProblem.empty()) {
        engine->Log(prefsProblem, eng::LogLevel::Warning);
    }
    scene::registerGameScene(*engine);
    engine->LoadScene(scene::kGameScene);
    return engine;
}

} // namespace app
