// Which renderer the window draws with: accelerated only on a graphics card with a display of its own,
// and whatever SDL_RENDER_DRIVER names when it is set.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/sdl/renderer_choice.h"

using eng::sdl::RendererChoice;

TEST(RendererChoice, AcceleratedOnlyOnACardWithADisplayAndAnAskedDriverWins) {
    struct Case {
        const char* asked;
        bool display, device;
        RendererChoice expected;
    };
    for (const Case& c : {Case{"", true, true, RendererChoice::Accelerated},
                          Case{"", true, false, RendererChoice::Software}, // Xvfb, a server, a container
                          Case{"", false, true, RendererChoice::Software}, // offscreen on a desktop
                          Case{"", false, false, RendererChoice::Software},
                          Case{"opengl", true, false, RendererChoice::AsAsked},
                          Case{"software", true, true, RendererChoice::AsAsked}}) {
        SCOPED_TRACE(std::string("asked '") + c.asked + "', display " + std::to_string(c.display) +
                     ", device " + std::to_string(c.device));
        EXPECT_EQ(eng::sdl::chooseRenderer(
                      {.askedDriver = c.asked, .displayOfItsOwn = c.display, .graphicsDevice = c.device}),
                  c.expected);
    }
}

TEST(RendererChoice, AGraphicsDeviceIsACardOrRenderNodeOrNvidiasOwn) {
    namespace fs = std::filesystem;
    const fs::path dev = fs::temp_directory_path() / ("plinthar-dev-" + std::to_string(::getpid()));
    fs::remove_all(dev);
    fs::create_directories(dev / "dri");
    EXPECT_FALSE(eng::sdl::hasGraphicsDevice(dev)); // an empty dri folder, as in some containers
    std::ofstream(dev / "dri" / "by-path").put('\n');
    EXPECT_FALSE(eng::sdl::hasGraphicsDevice(dev));
    for (const char* node : {"dri/card0", "dri/renderD128", "nvidia0"}) {
        SCOPED_TRACE(node);
        std::ofstream(dev / node).put('\n');
        EXPECT_TRUE(eng::sdl::hasGraphicsDevice(dev));
        fs::remove(dev / node);
    }
    EXPECT_FALSE(eng::sdl::hasGraphicsDevice(dev / "none")); // no /dev at all
    fs::remove_all(dev);
}
