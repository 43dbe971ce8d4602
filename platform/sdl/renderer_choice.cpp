/*
 * Settles the renderer by precedence: a driver asked for by name wins, otherwise acceleration
 * needs both a real display and a device node.
 */
#include "platform/sdl/renderer_choice.h"

#include <string>

namespace eng::sdl {

RendererChoice chooseRenderer(const RendererSituation& s) {
    if (!s.askedDriver.empty()) {
        return RendererChoice::AsAsked;
    }
    return s.displayOfItsOwn && s.graphicsDevice ? RendererChoice::Accelerated : RendererChoice::Software;
}

bool hasGraphicsDevice(const std::filesystem::path& dev) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With ec, a missing dri folder gives an empty range instead of throwing, so the nvidia0 check
    // still runs.
    for (const fs::directory_entry& e : fs::directory_iterator(dev / "dri", ec)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD")) {
            return true;
        }
    }
    return fs::exists(dev / "nvidia0", ec);
}

} // namespace eng::sdl
