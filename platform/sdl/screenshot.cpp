#include "platform/sdl/screenshot.h"

#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/output_file.h"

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
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(p.argb.data()), p.width,
                                                        p.height, 32, p.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) {
        return SDL_GetError();
    }
    // Made in memory and written by the program itself: the image library's own file would not say
    // when the last of the picture failed to reach a full disk.
    char* png = nullptr;
    size_t size = 0;
    FILE* memory = ::open_memstream(&png, &size);
    SDL_RWops* rw = memory != nullptr ? SDL_RWFromFP(memory, SDL_TRUE) : nullptr;
    if (rw == nullptr && memory != nullptr) {
        std::fclose(memory);
    }
    const int rc = rw != nullptr ? IMG_SavePNG_RW(s, rw, 1) : -1; // frees rw, which closes the stream
    SDL_FreeSurface(s);
    std::string problem;
    if (rc != 0) {
        problem = "cannot make the screenshot " + file.string() + ": " +
                  (rw != nullptr ? IMG_GetError() : "no memory for it");
    } else {
        problem = writeOutput(file, "the screenshot", std::string_view(png, size));
    }
    std::free(png);
    return problem;
}

} // namespace eng::sdl
