// The program's command line, read the same way by both programs: every option is read and checked
// here, before anything of the window is loaded.
#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/game_setup.h"
#include "app/headless.h"
#include "platform/numbers.h"
#include "platform/quoted.h"

namespace app {

namespace {

// "WIDTHxHEIGHT", each 10 to 99999 pixels.
bool parseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    auto part = [](const std::string& digits, int& out) {
        if (digits.size() < 2 || digits.size() > 5 || digits[0] == '0') {
            return false;
        }
        auto v = eng::parseInt(digits);
        if (!v || digits.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        out = *v;
        return true;
    };
    return part(text.substr(0, x), w) && part(text.substr(x + 1), h);
}

} // namespace

int runCommandLine(int argc, char** argv, const WindowRunner& runWindow) {
    CLI::App cli{"Plinthar Rails: steer the train, eat the numbers, reach the target."};
    cli.set_version_flag("--version", std::string("plinthar-rails ") + PLINTHAR_VERSION);

    bool headless = false;
    HeadlessOptions o;
    std::string dataDir;
    std::string screen = "1080x1920";
    std::string resources, input, trace, state;
    // numbers are read here rather than by CLI11, which takes "0x10", wraps "-1" and runs "nan" seconds
    std::string seedText, secondsText, framesText;
    cli.add_flag("--headless", headless,
                 "Run without a window, driven by --input, writing --trace and --state");
    cli.add_option(
        "--data-dir", dataDir,
        "Folder of the preferences (prefs.json), the log and the events; created when missing. The "
        "window's default: the user's data folder");
    auto* seedOpt = cli.add_option("--seed", seedText,
                                   "Seed of the random generator, 0 to 18446744073709551615 (the window's "
                                   "default: a new one every run)");
    cli.add_option("--screen", screen, "Screen size in pixels the game sees, WxH")->capture_default_str();
    cli.add_option("--resources", resources, "Read the level catalogue from DIR/LevelsData/LevelsData.json");
    cli.add_option("--input", input,
                   "Input script: '<seconds> down|move|up X Y' or '<seconds> key NAME' a line");
    auto* secondsOpt =
        cli.add_option("--seconds", secondsText, "Run this many seconds of game time, 1/60 to 3600000");
    auto* framesOpt = cli.add_option("--frames", framesText, "Run this many frames, 1 to 216000000");
    secondsOpt->excludes(framesOpt);
    auto* traceOpt = cli.add_option("--trace", trace, "Write the trace here, one JSON object a line");
    auto* stateOpt = cli.add_option("--state", state, "Write the state at the end here, as one JSON object");
    bool verbose = false;
    cli.add_flag("--verbose", verbose,
                 "Show every line of the log on standard error (by default only warnings and errors)");

    // the window's own options
    bool fullscreen = false, mute = false;
    std::string size = "540x960";
    std::string screenshot;
    auto* fullscreenOpt =
        cli.add_flag("--fullscreen", fullscreen, "Window: start in fullscreen (F11 toggles it)");
    auto* sizeOpt =
        cli.add_option("--size", size, "Window: size in screen points, WxH")->capture_default_str();
    auto* muteOpt =
        cli.add_flag("--mute", mute, "Window: no sound out of the speakers (the game's own volume is kept)");
    auto* screenshotOpt =
        cli.add_option("--screenshot", screenshot, "Window: after --frames N, save the last frame as PNG");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "plinthar-rails: " << e.what() << "\nRun with --help for the options.\n";
        return 2;
    }

    std::optional<uint64_t> seed;
    if (seedOpt->count() > 0) {
        seed = eng::parseWholeNumber(seedText);
        if (!seed) {
            std::cerr << "plinthar-rails: --seed must be a whole number from 0 to 18446744073709551615, not "
                      << eng::quoted(seedText) << "\n";
            return 2;
        }
        o.seed = *seed;
    }
    std::optional<int64_t> frames;
    if (framesOpt->count() > 0) {
        auto n = eng::parseWholeNumber(framesText);
        if (!n || *n < 1 || *n > static_cast<uint64_t>(kLongestRunFrames)) {
            std::cerr
                << "plinthar-rails: --frames must be a whole number from 1 to 216000000 (1000 hours), not "
                << eng::quoted(framesText) << "\n";
            return 2;
        }
        frames = static_cast<int64_t>(*n);
    }
    std::optional<double> seconds;
    if (secondsOpt->count() > 0) {
        seconds = eng::parseDouble(secondsText);
        // the shortest run is one frame; a hair less is still that frame, as the run rounds to frames
        if (!seconds || *seconds < kFrameSeconds * 0.999 || *seconds > kLongestRunSeconds) {
            std::cerr << "plinthar-rails: --seconds must be a number from 1/60 (one frame) to 3600000 (1000 "
                         "hours), not "
                      << eng::quoted(secondsText) << "\n";
            return 2;
        }
    }
    if (!resources.empty()) {
        if (std::string problem = checkResources(resources); !problem.empty()) {
            std::cerr << "plinthar-rails: " << problem << "\n";
            return 2;
        }
    }

    if (!parseSize(screen, o.screenWidth, o.screenHeight)) {
        std::cerr << "plinthar-rails: --screen takes WIDTHxHEIGHT in pixels, e.g. 1080x1920, not '" << screen
                  << "'\n";
        return 2;
    }
    if (!headless) {
        for (const CLI::Option* opt : {secondsOpt, traceOpt, stateOpt}) {
            if (opt->count() > 0) {
                std::cerr << "plinthar-rails: " << opt->get_name() << " works with --headless only\n";
                return 2;
            }
        }
        if (cli.get_option("--screen")->count() > 0) {
            std::cerr << "plinthar-rails: --screen works with --headless only; the window takes --size\n";
            return 2;
        }
        WindowedOptions w;
        if (!parseSize(size, w.width, w.height)) {
            std::cerr << "plinthar-rails: --size takes WIDTHxHEIGHT in screen points, e.g. 540x960, not '"
                      << size << "'\n";
            return 2;
        }
        if (screenshotOpt->count() > 0 && framesOpt->count() == 0) {
            std::cerr << "plinthar-rails: --screenshot needs --frames N (the frame to save)\n";
            return 2;
        }
        w.dataDir = dataDir; // empty: the window finds the user's data folder
        w.seed = seed;
        if (!resources.empty()) {
            w.resources = resources;
        }
        if (!input.empty()) {
            w.input = input;
        }
        w.frames = frames;
        if (!screenshot.empty()) {
            w.screenshot = screenshot;
        }
        w.fullscreen = fullscreen;
        w.mute = mute;
        w.verbose = verbose;
        return runWindow(w);
    }
    for (const CLI::Option* opt : {fullscreenOpt, sizeOpt, muteOpt, screenshotOpt}) {
        if (opt->count() > 0) {
            std::cerr << "plinthar-rails: " << opt->get_name()
                      << " is an option of the window, not of --headless\n";
            return 2;
        }
    }
    if (dataDir.empty()) {
        std::cerr << "plinthar-rails: --headless needs --data-dir DIR\n";
        return 2;
    }
    o.dataDir = dataDir;
    if (!resources.empty()) {
        o.resources = resources;
    }
    if (!input.empty()) {
        o.input = input;
    }
    o.seconds = seconds;
    o.frames = frames;
    if (!trace.empty()) {
        o.trace = trace;
    }
    if (!state.empty()) {
        o.state = state;
    }
    o.verbose = verbose;
    return runHeadless(o, std::cerr);
}

} // namespace app
