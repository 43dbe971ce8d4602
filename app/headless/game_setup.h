#pragma once
// Putting a game together: the engine with its preferences, resources, seed and screen, the game
// scene registered and its first load asked for. Each face brings its own services.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/headless/headless.h"
#include "platform/engine.h"

namespace app {

// The scene loads in the engine's first frame. A preferences file that could not be read is one
// warning in the log, and so is each run of failing writes.
std::unique_ptr<eng::Engine> createGame(const GameConfig& config, const eng::Services& services);

// Whether a resources folder given on the command line holds a level catalogue the game can read; what
// is wrong with it otherwise, naming the folder or the file. Problems inside a record (a value that is
// no number) are not looked for: the level warns of them when it loads and plays on its defaults.
std::string checkResources(const std::filesystem::path& dir);

// The player's options a run may set on the command line without storing them, the values each
// takes, and the game speed a game starts at: the run's, or else the stored one.
using RunOptions = Plinthar::PlayerOptions::Overrides;
inline constexpr auto kGameSpeeds = Plinthar::PlayerOptions::kGameSpeeds;
inline constexpr auto kTextSizes = Plinthar::PlayerOptions::kTextSizes;
int32_t startingGameSpeed(const eng::Prefs& prefs, const RunOptions& options);

} // namespace app
