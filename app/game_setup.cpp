#include "app/game_setup.h"

#include "game/scene/game_scene.h"
#include "platform/prefs.h"
#include "platform/resources.h"

namespace app {

CreatedGame createGame(const GameConfig& config, const eng::Services& services) {
    CreatedGame g;
    scene::resetClassWideState();
    eng::Prefs prefs = config.dataDir ? eng::Prefs(*config.dataDir) : eng::Prefs();
    g.prefsProblem = prefs.problem();
    eng::Resources resources = config.resources ? eng::Resources(*config.resources) : eng::Resources();
    eng::EngineConfig ec;
    ec.seed = config.seed;
    ec.screenWidth = config.screenWidth;
    ec.screenHeight = config.screenHeight;
    g.engine = std::make_unique<eng::Engine>(services, std::move(prefs), std::move(resources), ec);
    if (!g.prefsProblem.empty()) {
        g.engine->Log(g.prefsProblem);
    }
    scene::registerGameScene(*g.engine);
    g.engine->LoadScene(scene::kGameScene);
    return g;
}

} // namespace app
