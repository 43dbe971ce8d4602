#pragma once
// The game scene: every object, template and value set on a component is put together in
// game/scene/, one file for what each part builds and game_scene.cpp for their wiring.

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"

namespace scene {

inline constexpr const char* kGameScene = "Game";

// Registers the game scene with the engine (the engine builds it at every load).
void registerGameScene(eng::Engine& engine);
// The names of every sound clip the scene hands to its components (the window face has a sound
// for each).
std::vector<std::string> soundClips();
// Class-wide state (instance slots, the vibration flag, the kept catalogue) starts afresh for a new engine.
void resetClassWideState();

} // namespace scene
