// plinthar-rails-window: the game in a window through SDL2. plinthar-rails starts it for a window;
// it reads the same command line (and with --headless runs the headless face like plinthar-rails).

#include <iostream>

#include "app/cli.h"
#include "app/window/windowed.h"

int main(int argc, char** argv) {
    return app::runCommandLine(
        argc, argv, [](const app::WindowedOptions& options) { return app::runWindowed(options, std::cerr); });
}
