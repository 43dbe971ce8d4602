/*
 * Builds the engine for a game and answers the questions that come before one: whether a resources
 * folder can be used, and at which speed a game starts. The run's options and the system's
 * language travel through variables shared by the whole process, not through the engine, so
 * createGame() sets them anew for each game.
 */
#include "app/headless/game_setup.h"

#include <string>

#include "game/flow/LevelsData.h"
#include "game/scene/game_scene.h"
#include "platform/lang.h"
#include "platform/prefs.h"
#include "platform/resources.h"

namespace app {

std::unique_ptr<eng::Engine> createGame(const GameConfig& config, const eng::Services& services) {
    scene::resetClassWideState();
    Plinthar::RunOverrides = config.options;
    // Assigned in both cases: without the empty string, a later game in the same process would
    // keep the language of an earlier one.
    Plinthar::SystemLanguage = config.languageFromSystem ? eng::systemLanguage() : std::string();
    eng::Prefs prefs = config.dataDir ? eng::Prefs(*config.dataDir, services.log) : eng::Prefs();
    eng::Resources resources = config.resources ? eng::Resources(*config.resources) : eng::Resources();
    eng::EngineConfig ec;
    ec.seed = config.seed;
    ec.screenWidth = config.screenWidth;
    ec.screenHeight = config.screenHeight;
    auto engine = std::make_unique<eng::Engine>(services, std::move(prefs), std::move(resources), ec);
    scene::registerGameScene(*engine);
    engine->LoadScene(scene::kGameScene);
    return engine;
}

std::string checkResources(const std::filesystem::path& dir) {
    std::error_code ec;
    // With the error code this call does not throw; a path that can't be examined shows in
    // `status` instead.
    const auto status = std::filesystem::status(dir, ec);
    if (!std::filesystem::exists(status)) {
        return "--resources " + dir.string() + ": there is no such folder";
    }
    if (!std::filesystem::is_directory(status)) {
        return "--resources " + dir.string() + ": it is not a folder";
    }
    const eng::FileText catalogue = eng::Resources(dir).Load(kLevelsDataPath);
    if (!catalogue.read()) {
        return "cannot read the level catalogue " + catalogue.file.string() + ": " + catalogue.problem;
    }
    std::vector<std::string> problems;
    LevelsData::FromJson(catalogue.text, problems);
    // The parse may collect several problems; the first is enough for the one-line message.
    return problems.empty() ? std::string() : catalogue.file.string() + ": " + problems.front();
}

int32_t startingGameSpeed(const eng::Prefs& prefs, const RunOptions& options) {
    return Plinthar::PlayerOptions::Read(prefs).with(options).gameSpeed;
}

} // namespace app
