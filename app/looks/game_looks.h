#pragma once
// The game's looks in the window: a painter for every look key the scene names (game/scene/looks.h).
// Like the rest of app/looks (the responses to animation states, the sound cues), it is built only
// into the window face.

#include "platform/sdl/looks.h"

namespace app::looks {

// Registers a painter for each of the game's looks.
void registerGameLooks(eng::sdl::LookRegistry& registry);

} // namespace app::looks
