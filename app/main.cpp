// plinthar-rails: the game. With --headless it runs the same scene without a window, driven by an
// input script, and writes a trace and a state file.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <regex>

#include "app/headless.h"

namespace {

bool parseSize(const std::string& text, int& w, int& h) {
    std::smatch m;
    static const std::regex form("^([1-9][0-9]{1,4})x([1-9][0-9]{1,4})$");
    if (!std::regex_match(text, m, form)) {
        return false;
    }
    w = std::stoi(m[1]);
    h = std::stoi(m[2]);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Plinthar Rails: steer the train, eat the numbers, reach the target."};
    cli.set_version_flag("--version", std::string("plinthar-rails ") + PLINTHAR_VERSION);

    bool headless = false;
    app::HeadlessOptions o;
    std::string dataDir;
    std::string screen = "1080x1920";
    std::string resources, input, trace, state;
    double seconds = 0;
    int64_t frames = 0;
    cli.add_flag("--headless", headless,
                 "Run without a window, driven by --input, writing --trace and --state");
    cli.add_option("--data-dir", dataDir, "Folder of the preferences (prefs.json); created when missing");
    cli.add_option("--seed", o.seed, "Seed of the random generator");
    cli.add_option("--screen", screen, "Screen size in pixels the game sees, WxH")->capture_default_str();
    cli.add_option("--resources", resources, "Read the level catalogue from DIR/LevelsData/LevelsData.json");
    cli.add_option("--input", input,
                   "Input script: '<seconds> down|move|up X Y' or '<seconds> key NAME' a line");
    auto* secondsOpt = cli.add_option("--seconds", seconds, "Run this many seconds of game time")
                           ->check(CLI::PositiveNumber);
    auto* framesOpt = cli.add_option("--frames", frames, "Run this many frames")->check(CLI::PositiveNumber);
    secondsOpt->excludes(framesOpt);
    cli.add_option("--trace", trace, "Write the trace here, one JSON object a line");
    cli.add_option("--state", state, "Write the state at the end here, as one JSON object");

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

    if (!parseSize(screen, o.screenWidth, o.screenHeight)) {
        std::cerr << "plinthar-rails: --screen takes WIDTHxHEIGHT in pixels, e.g. 1080x1920, not '" << screen
                  << "'\n";
        return 2;
    }
    if (!headless) {
        std::cerr
            << "plinthar-rails: the window face is not built into this program yet; running --headless.\n";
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
    if (secondsOpt->count() > 0) {
        o.seconds = seconds;
    }
    if (framesOpt->count() > 0) {
        o.frames = frames;
    }
    if (!trace.empty()) {
        o.trace = trace;
    }
    if (!state.empty()) {
        o.state = state;
    }
    return app::runHeadless(o, std::cerr);
}
