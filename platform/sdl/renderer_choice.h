#pragma once
// Which of SDL's renderers the window draws with. An accelerated renderer pays off only on a graphics
// card; where the only OpenGL is Mesa drawing on the processor (no display of its own, no card), it
// costs a hundred milliseconds of start-up and most of the window's memory for the same picture that
// SDL's own software renderer draws at least as fast.

#include <filesystem>
#include <string_view>

namespace eng::sdl {

enum class RendererChoice {
    AsAsked,     // SDL_RENDER_DRIVER names one: SDL picks it, whatever it is
    Accelerated, // a graphics card to draw on (the software renderer if that fails)
    Software,
};

struct RendererSituation {
    std::string_view askedDriver; // SDL_RENDER_DRIVER, empty when unset
    bool displayOfItsOwn = true;  // false for SDL's offscreen and dummy video drivers
    bool graphicsDevice = true;   // a graphics card's device node is there (hasGraphicsDevice)
};

RendererChoice chooseRenderer(const RendererSituation& s);

// Whether `dev` holds the node of a graphics card that OpenGL could draw on: a DRM card or render node
// (dri/card*, dri/renderD*, every open-source driver's) or NVIDIA's own (nvidia0...).
bool hasGraphicsDevice(const std::filesystem::path& dev = "/dev");

} // namespace eng::sdl
