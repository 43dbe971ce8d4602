#pragma once
// The command line of plinthar-rails (and of plinthar-rails-window, which reads it the same way).

#include <functional>

#include "app/window/window_options.h"

namespace app {

// Plays the window with these options; the exit code.
using WindowRunner = std::function<int(const WindowedOptions&)>;

// Reads and checks the options, then runs the headless face, or hands the window's options to
// `runWindow`. The exit code: 0, 1 when the program failed, 2 for a bad option or input.
int runCommandLine(int argc, char** argv, const WindowRunner& runWindow);

} // namespace app
