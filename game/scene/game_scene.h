#pragma once
// The game scene: every object, template and value set on a component is put together here.

#include "platform/engine.h"
#include "platform/render.h"

namespace scene {

inline constexpr const char* kGameScene = "Game";

// Registers the game scene with the engine (the engine builds it at every load).
void registerGameScene(eng::Engine& engine);
// Class-wide state (instance slots, the vibration flag) starts afresh for a new engine.
void resetClassWideState();

} // namespace scene
