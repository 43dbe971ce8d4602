#pragma once
// What the window face is asked to do. This header knows nothing of SDL, so the command line can
// read and check every option before the window's libraries are loaded.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/headless/game_setup.h"

namespace app {

struct WindowedOptions {
    std::filesystem::path dataDir; // empty: the user's data folder
    std::optional<std::filesystem::path> resources;
    std::optional<uint64_t> seed; // none: a new seed every run, written to the log
    std::optional<std::filesystem::path> input;
    std::optional<std::filesystem::path> recordInput; // write what the player does here, as an input script
    bool fullscreen = false;
    int width = 540; // window size in screen points
    int height = 960;
    bool mute = false;
    std::optional<std::filesystem::path> screenshot;
    std::optional<int64_t> frames;  // run this many frames of 1/60 s each, then stop
    RunOptions options;             // set for this run, not stored
    std::filesystem::path fontFile; // empty: the window face's own font
    bool record = false;            // keep a trace of every service call (tests read it)
    bool logToConsole = true;       // the log's warnings and errors also go to standard error
    bool verbose = false;           // with logToConsole: every line of the log, not only warnings and errors
};

} // namespace app
