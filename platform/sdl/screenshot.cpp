/*
 * Copies the renderer's current output into memory and writes such a copy out as a PNG. A failed
 * read gives an empty Pixels, which savePng turns into an error text, so the two calls can be
 * chained unchecked.
 */
#include "platform/sdl/screenshot.h"

#include <SDL2/SDL_image.h>

namespace eng::sdl {

Pixels readPixels(SDL_Renderer* renderer) {
    Pixels p;
    if (SDL_GetRendererOutputSize(renderer, &p.width, &p.height) != 0 || p.width <= 0 || p.height <= 0) {
        return {};
    }
    p.argb.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, p.argb.data(), p.width * 4) != 0) {
        return {};
    }
    return p;
}

std::string savePng(const Pixels& p, const std::filesystem::path& file) {
    if (p.argb.empty()) {
        return "nothing was drawn to save";
    }
    // The surface borrows the pixel memory rather than copying it, so `p` must outlive it; freeing
    // the surface leaves the pixels alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(p.argb.data()), p.width,
                                                        p.height, 32, p.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) {
        return SDL_GetError();
    }
    int rc = IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        return "cannot write " + file.string() + ": " + IMG_GetError();
    }
    return {};
}

} // namespace eng::sdl
