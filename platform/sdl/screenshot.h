#pragma once
// Reading back what the renderer drew: for a PNG of the last frame, and for tests that look at pixels.

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng::sdl {

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> argb; // row by row from the top
    uint32_t at(int x, int y) const {
        return argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// What the renderer's output holds now (call before presenting); empty on failure.
Pixels readPixels(SDL_Renderer* renderer);
// Saves pixels as a PNG (a file, or a pipe); an error text naming the file, empty on success.
std::string savePng(const Pixels& pixels, const std::filesystem::path& file);

} // namespace eng::sdl
