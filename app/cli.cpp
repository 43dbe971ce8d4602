// The program's command line, read the same way by both programs: every option is read and checked
// here, before anything of the window is loaded.
#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/bot.h"
#include "app/headless.h"
#include "app/level_check.h"
#include "platform/numbers.h"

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
    double seconds = 0;
    int64_t frames = 0;
    cli.add_flag("--headless", headless,
                 "Run without a window, driven by --input, writing --trace and --state");
    cli.add_option(
        "--data-dir", dataDir,
        "Folder of the preferences (prefs.json), the log and the events; created when missing. The "
        "window's default: the user's data folder");
    cli.add_option("--seed", o.seed,
                   "Seed of the random generator (the window's default: a new one every run)");
    cli.add_option("--screen", screen, "Screen size in pixels the game sees, WxH")->capture_default_str();
    cli.add_option("--resources", resources, "Read the level catalogue from DIR/LevelsData/LevelsData.json");
    cli.add_option("--input", input,
                   "Input script: '<seconds> down|move|up X Y' or '<seconds> key NAME' a line");
    auto* secondsOpt = cli.add_option("--seconds", seconds, "Run this many seconds of game time")
                           ->check(CLI::PositiveNumber);
    auto* framesOpt = cli.add_option("--frames", frames, "Run this many frames")->check(CLI::PositiveNumber);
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
    std::string record;
    auto* recordOpt = cli.add_option(
        "--record", record,
        "Window: write what the player does to FILE as an input script (with its seed), for a bug report; "
        "the game then steps 1/60 s a frame, as headless");

    // the tools, each a command of its own: plinthar-rails bot ..., plinthar-rails check-levels ...
    BotOptions bot;
    std::string botDataDir, botResources, botInputOut;
    CLI::App* botCommand = cli.add_subcommand(
        "bot",
        "Play levels headless with the autoplay bot: a line per level (how it ended and why) and a summary");
    botCommand
        ->add_option("--levels", bot.levels, "Levels to play (a lost level is played again, a line a try)")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    botCommand->add_option("--seed", bot.seed, "Seed of the game's random generator")->capture_default_str();
    botCommand->add_option("--data-dir", botDataDir,
                           "Start from the preferences in this folder and keep them there (default: a first "
                           "run, kept in memory)");
    botCommand->add_option("--resources", botResources,
                           "Read the level catalogue from DIR/LevelsData/LevelsData.json");
    botCommand->add_option(
        "--input-out", botInputOut,
        "Write the input the bot played here, as an input script that plays the same game");
    botCommand->add_option("--budget", bot.budget, "Game seconds a level may take before the run stops")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();

    CheckOptions check;
    std::string checkResources;
    CLI::App* checkCommand = cli.add_subcommand(
        "check-levels", "Play every record of the level catalogue with the bot over a few seeds, a process a "
                        "game; exit 1 when a record is won by no seed within its budget");
    checkCommand->add_option(
        "--resources", checkResources,
        "Check the catalogue at DIR/LevelsData/LevelsData.json (default: the built-in one)");
    checkCommand->add_option("--seeds", check.seeds, "Seeds 1 to N for every record")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    checkCommand->add_option("--jobs", check.jobs, "Games at a time (default: one per core)")
        ->check(CLI::PositiveNumber);
    cli.require_subcommand(0, 1);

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

    if (botCommand->parsed() || checkCommand->parsed()) {
        const CLI::App* tool = botCommand->parsed() ? botCommand : checkCommand;
        for (const CLI::Option* opt : cli.get_options()) {
            if (opt->count() > 0) {
                std::cerr << "plinthar-rails: " << opt->get_name() << " is not an option of "
                          << tool->get_name() << "; its options follow its name\n";
                return 2;
            }
        }
        if (botCommand->parsed()) {
            if (!botDataDir.empty()) {
                bot.dataDir = botDataDir;
            }
            if (!botResources.empty()) {
                bot.resources = botResources;
            }
            if (!botInputOut.empty()) {
                bot.inputOut = botInputOut;
            }
            return runBot(bot, std::cout, std::cerr);
        }
        if (!checkResources.empty()) {
            check.resources = checkResources;
        }
        return runLevelCheck(check, std::cout, std::cerr);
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
        if (cli.get_option("--seed")->count() > 0) {
            w.seed = o.seed;
        }
        if (!resources.empty()) {
            w.resources = resources;
        }
        if (!input.empty()) {
            w.input = input;
        }
        if (framesOpt->count() > 0) {
            w.frames = frames;
        }
        if (!screenshot.empty()) {
            w.screenshot = screenshot;
        }
        if (!record.empty()) {
            w.recordInput = record;
        }
        w.fullscreen = fullscreen;
        w.mute = mute;
        w.verbose = verbose;
        return runWindow(w);
    }
    for (const CLI::Option* opt : {fullscreenOpt, sizeOpt, muteOpt, screenshotOpt, recordOpt}) {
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
    o.verbose = verbose;
    return runHeadless(o, std::cerr);
}

} // namespace app
