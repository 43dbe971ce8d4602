#pragma once
// The state file: one JSON object describing what the scene holds now. Sections appear once their
// objects exist.

#include <string>

#include "platform/engine.h"

namespace app {

std::string stateJson(eng::Engine& engine);

} // namespace app
