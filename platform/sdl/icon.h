#pragma once
// The game's icon, drawn in code: a train turning a corner on its board. Used as the window's icon
// (and was used to make the desktop entry's picture).

#include <SDL2/SDL.h>

namespace eng::sdl {

// A new size x size ARGB surface, or nullptr; the caller frees it.
SDL_Surface* makeIcon(int size);

} // namespace eng::sdl
