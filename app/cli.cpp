// The program's command line, read the same way by both programs: every option is read and checked
// here, before anything of the window is loaded.
#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <iostream>

#include "app/headless/game_setup.h"
#include "app/headless/headless.h"
#include "app/tools/bot.h"
#include "app/tools/level_check.h"
#include "platform/numbers.h"
#include "platform/quoted.h"

namespace app {

namespace {

// "WIDTHxHEIGHT", each 10 to 99999 pixels.
bool parseSize(const std::string& text, int& w, int& h) {
    // The split is at the first 'x'. "1080x1920" gives "1080" and "1920"; in "1080x19x20" the
    // second part is "19x20", which the digit test below refuses.
    size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    auto part = [](const std::string& digits, int& out) {
        // The length and the first digit together give the range: two digits without a leading
        // zero are at least 10, and five digits are at most 99999.
        if (digits.size() < 2 || digits.size() > 5 || digits[0] == '0') {
            return false;
        }
        auto v = eng::parseInt(digits);
        // The digit test stands beside the parse because a sign counts as a character: "-50" has
        // an accepted length and must still be refused.
        if (!v || digits.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        out = *v;
        return true;
    };
    // A bad width ends the test before the height is read. When the height is the bad part, `w` is
    // already written, so a caller may use the two numbers only after true.
    return part(text.substr(0, x), w) && part(text.substr(x + 1), h);
}

// An option's whole number from `low` to `high`; nothing, after one message, for any other text.
// `range` says what the top of the range means to a person (" (1000 hours)").
std::optional<uint64_t> count(const char* option, const std::string& text, uint64_t low, uint64_t high,
                              const char* range = "") {
    auto n = eng::parseWholeNumber(text);
    // Both ends belong to the range. For a seed, with 0 and UINT64_MAX as the ends, the
    // comparisons refuse nothing and the parse alone decides.
    if (!n || *n < low || *n > high) {
        std::cerr << "plinthar-rails: " << option << " must be a whole number from " << low << " to " << high
                  << range << ", not " << eng::quoted(text) << "\n";
        return std::nullopt;
    }
    return n;
}

// A player option set for this run: one of `values` (in percent, or 0 and 1 for a switch); nothing,
// after one message, for any other text.
template <size_t N>
std::optional<int32_t> oneOf(const char* option, const std::string& text,
                             const std::array<int32_t, N>& values, const char* unit) {
    const auto n = eng::parseWholeNumber(text);
    // The number is compared in 64 bits, before it is narrowed. Cut to 32 bits first, 4294967396
    // (2^32 + 100) would turn into 100 and be taken for a listed value. After a match the cast in
    // the next line loses nothing.
    if (n && std::find(values.begin(), values.end(), static_cast<int64_t>(*n)) != values.end()) {
        return static_cast<int32_t>(*n);
    }
    std::string list;
    for (size_t i = 0; i < N; ++i) {
        // The separator comes before each value but the first, and the last one gets " or ": two
        // values read "0 or 1", three read like "100, 85 or 70".
        list += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::to_string(values[i]);
    }
    std::cerr << "plinthar-rails: " << option << " must be " << list << unit << ", not " << eng::quoted(text)
              << "\n";
    return std::nullopt;
}

} // namespace

// Options are bound to the local variables below, which parse() fills, so they must live until it
// has returned. After that one of three ways is taken: a tool (bot or check-levels), the window,
// or the headless run. Each bad option found on the way ends the call with 2 before any of the
// three has started.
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
    // The option's pointer is kept because its count() tells "not given" from "given". The text
    // alone can't: it is empty without --seed, and an empty text is no number to check.
    auto* seedOpt = cli.add_option("--seed", seedText,
                                   "Seed of the random generator, 0 to 18446744073709551615 (the window's "
                                   "default: a new one every run)");
    cli.add_option("--screen", screen, "Screen size in pixels the game sees, WxH")->capture_default_str();
    cli.add_option("--resources", resources, "Read the level catalogue from DIR/LevelsData/LevelsData.json");
    cli.add_option("--input", input,
                   "Input script: '<seconds> down|move|up|cancel X Y' or '<seconds> key NAME' a line, the "
                   "seconds in real time since the start (frames of 1/60 s)");
    auto* secondsOpt = cli.add_option(
        "--seconds", secondsText, "Run this many seconds of real time (frames of 1/60 s), 1/60 to 3600000");
    auto* framesOpt =
        cli.add_option("--frames", framesText, "Run this many frames of 1/60 s, 1 to 216000000");
    // CLI11 refuses the two together while parsing, so further down at most one of `seconds` and
    // `frames` holds a value.
    secondsOpt->excludes(framesOpt);
    auto* traceOpt = cli.add_option("--trace", trace, "Write the trace here, one JSON object a line");
    auto* stateOpt = cli.add_option("--state", state, "Write the state at the end here, as one JSON object");
    // the player's options for this run only, headless and in the window; the settings screen stores a change
    std::string gameSpeedText, reducedMotionText, textSizeText;
    auto* gameSpeedOpt = cli.add_option(
        "--game-speed", gameSpeedText,
        "Game speed in percent for this run, not stored: 100, 85 or 70. The train, the blocks and "
        "the level's timers slow together; t in the trace and the state counts this game time, "
        "while --seconds, --frames and the input's times count real time");
    auto* reducedMotionOpt = cli.add_option("--reduced-motion", reducedMotionText,
                                            "Reduced motion for this run, not stored: 0 or 1");
    auto* textSizeOpt = cli.add_option("--text-size", textSizeText,
                                       "Text size in percent for this run, not stored: 100, 125 or 150");
    std::string language;
    auto* languageOpt = cli.add_option(
        "--lang", language,
        "Show the game in this language for the run: en, de, fr, es, it, pt_BR, pl, ru, uk, tr, or en@long "
        "(longer texts, for testing); an unknown code shows English after a warning");
    bool verbose = false;
    cli.add_flag("--verbose", verbose,
                 "Show every line of the log on standard error (by default only warnings and errors)");

    // the window's own options
    bool fullscreen = false, mute = false;
    std::string size = "540x960";
    std::string screenshot;
    // The pointers of the window's options are kept so that a headless run can ask which of them
    // were given and refuse them by name.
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

    // the tools, each a command with options of its own: plinthar-rails bot ..., plinthar-rails check-levels
    // ...
    std::string botLevels = "20", botSeed = "1", botBudget = "600", botDataDir, botResources, botInputOut;
    // A subcommand has options of its own, even under a name the main program uses too. In "bot
    // --seed 5" the number lands in `botSeed`; in "--seed 5 bot" it lands in `seedText`, and the
    // tool branch below refuses it.
    CLI::App* botCommand = cli.add_subcommand(
        "bot",
        "Play levels headless with the autoplay bot: a line per level (how it ended and why) and a summary");
    botCommand
        ->add_option("--levels", botLevels,
                     "Levels to play, 1 to 100000 (a lost level is played again, a line a try)")
        ->capture_default_str();
    botCommand
        ->add_option("--seed", botSeed, "Seed of the game's random generator, 0 to 18446744073709551615")
        ->capture_default_str();
    botCommand->add_option("--data-dir", botDataDir,
                           "Start from the preferences in this folder and keep them there (default: a first "
                           "run, kept in memory)");
    botCommand->add_option("--resources", botResources,
                           "Read the level catalogue from DIR/LevelsData/LevelsData.json");
    botCommand->add_option(
        "--input-out", botInputOut,
        "Write the input the bot played here, as an input script that plays the same game");
    botCommand
        ->add_option(
            "--budget", botBudget,
            "Seconds of real time (frames of 1/60 s) a level may take before the run stops, 1 to 3600000")
        ->capture_default_str();
    // The defaults are kept as text, like the bot's above, so they pass through the same count()
    // checks as a typed number. `checkJobs` starts empty to mark that no number was given.
    std::string checkSeeds = "5", checkJobs, checkResourcesDir;
    CLI::App* checkCommand = cli.add_subcommand(
        "check-levels", "Play every record of the level catalogue with the bot over a few seeds, a process a "
                        "game; exit 1 when a record is won by no seed within its budget or holds a "
                        "field the game does not play as written");
    checkCommand->add_option(
        "--resources", checkResourcesDir,
        "Check the catalogue at DIR/LevelsData/LevelsData.json (default: the built-in one)");
    checkCommand->add_option("--seeds", checkSeeds, "Seeds 1 to N for every record, 1 to 1000")
        ->capture_default_str();
    checkCommand->add_option("--jobs", checkJobs, "Games at a time, 1 to 1024 (default: one per core)");
    // No command means the game itself, and two tools at once are a parse error. The tool branch
    // below relies on this when it treats "not bot" as check-levels.
    cli.require_subcommand(0, 1);

    // CLI11 reports --help and --version as exceptions derived from ParseError, so they have to be
    // caught ahead of it. In the other order, asking for help would print an error and exit with
    // 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // Other parse errors exit with 2, the code for a bad option, instead of the code CLI11 has
        // for each kind of error.
        std::cerr << "plinthar-rails: " << e.what() << "\nRun with --help for the options.\n";
        return 2;
    }

    if (botCommand->parsed() || checkCommand->parsed()) {
        const CLI::App* tool = botCommand->parsed() ? botCommand : checkCommand;
        // Options in front of the tool's name belong to the main program and would have no effect
        // on the tool. They are refused, so that "--seed 5 bot" does not quietly play with the
        // bot's default seed.
        for (const CLI::Option* opt : cli.get_options()) {
            if (opt->count() > 0) {
                std::cerr << "plinthar-rails: " << opt->get_name() << " is not an option of "
                          << tool->get_name() << "; its options follow its name\n";
                return 2;
            }
        }
        // Both tools take a catalogue folder, each in its own variable. It is checked once here
        // for whichever tool runs; an empty text means the built-in catalogue.
        const std::string& resourcesDir = botCommand->parsed() ? botResources : checkResourcesDir;
        if (!resourcesDir.empty()) {
            if (std::string problem = checkResources(resourcesDir); !problem.empty()) {
                std::cerr << "plinthar-rails: " << problem << "\n";
                return 2;
            }
        }
        if (checkCommand->parsed()) {
            CheckOptions check;
            // Both numbers are read before either is tested, so one run reports both mistakes:
            // "--seeds 0 --jobs 0" prints two messages.
            const auto seeds = count("--seeds", checkSeeds, 1, 1000);
            // 0 stands for "no number given" and skips count(), whose lower end of 1 refuses a
            // typed 0. The two can't be confused.
            const auto jobs =
                checkJobs.empty() ? std::optional<uint64_t>(0) : count("--jobs", checkJobs, 1, 1024);
            if (!seeds || !jobs) {
                return 2;
            }
            // The ranges checked above, up to 1000 and 1024, make these casts to int lossless.
            check.seeds = static_cast<int>(*seeds);
            check.jobs = static_cast<int>(*jobs);
            if (!resourcesDir.empty()) {
                check.resources = resourcesDir;
            }
            return runLevelCheck(check, std::cout, std::cerr);
        }
        BotOptions bot;
        // As with check-levels, all three numbers are read before the test, so each bad one gets
        // its message in the same run.
        const auto levels = count("--levels", botLevels, 1, 100000);
        const auto botSeedValue = count("--seed", botSeed, 0, UINT64_MAX);
        const auto budget = count("--budget", botBudget, 1, static_cast<uint64_t>(kLongestRunSeconds));
        if (!levels || !botSeedValue || !budget) {
            return 2;
        }
        bot.levels = static_cast<int>(*levels);
        bot.seed = *botSeedValue;
        bot.budget = static_cast<double>(*budget);
        if (!botDataDir.empty()) {
            bot.dataDir = botDataDir;
        }
        if (!resourcesDir.empty()) {
            bot.resources = resourcesDir;
        }
        if (!botInputOut.empty()) {
            bot.inputOut = botInputOut;
        }
        return runBot(bot, std::cout, std::cerr);
    }

    // Kept as an optional beside `o.seed` because the two faces differ when no seed is given: the
    // window receives the empty optional, while the headless run keeps the default of
    // HeadlessOptions, 1.
    std::optional<uint64_t> seed;
    if (seedOpt->count() > 0) {
        seed = count("--seed", seedText, 0, UINT64_MAX);
        if (!seed) {
            return 2;
        }
        o.seed = *seed;
    }
    std::optional<int64_t> frames;
    if (framesOpt->count() > 0) {
        auto n = count("--frames", framesText, 1, static_cast<uint64_t>(kLongestRunFrames), " (1000 hours)");
        if (!n) {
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
    // Checked ahead of the split into window and headless, since both take --resources: a bad
    // folder stops the run before a window or an engine exists.
    if (!resources.empty()) {
        if (std::string problem = checkResources(resources); !problem.empty()) {
            std::cerr << "plinthar-rails: " << problem << "\n";
            return 2;
        }
    }
    // A member left empty means that the run does not set this option; startingGameSpeed(), for
    // one, then falls back to the stored speed.
    RunOptions options;
    if (gameSpeedOpt->count() > 0) {
        options.gameSpeed = oneOf("--game-speed", gameSpeedText, kGameSpeeds, " (percent)");
        // oneOf() answers a bad text with an empty optional, which in RunOptions would read as
        // "not set". It has to be caught here, or the run would go on at the stored speed after
        // the message.
        if (!options.gameSpeed) {
            return 2;
        }
    }
    if (textSizeOpt->count() > 0) {
        options.textSize = oneOf("--text-size", textSizeText, kTextSizes, " (percent)");
        if (!options.textSize) {
            return 2;
        }
    }
    if (reducedMotionOpt->count() > 0) {
        const auto on = oneOf("--reduced-motion", reducedMotionText, std::array<int32_t, 2>{0, 1}, "");
        if (!on) {
            return 2;
        }
        options.reducedMotion = *on != 0;
    }
    // The code is passed on unchecked, as an unknown language is no error on the command line: the
    // game shows English after a warning.
    if (languageOpt->count() > 0) {
        options.language = language;
    }
    o.options = options;

    // The default text takes the same way as a typed one, so `o` gets its width and height from
    // here in either case.
    if (!parseSize(screen, o.screenWidth, o.screenHeight)) {
        std::cerr << "plinthar-rails: --screen takes WIDTHxHEIGHT in pixels, e.g. 1080x1920, not "
                  << eng::quoted(screen) << "\n";
        return 2;
    }
    if (!headless) {
        // These options have no field in WindowedOptions. --input, --frames, --seed, --resources
        // and --data-dir are not in the list because both faces take them.
        for (const CLI::Option* opt : {secondsOpt, traceOpt, stateOpt}) {
            if (opt->count() > 0) {
                std::cerr << "plinthar-rails: " << opt->get_name() << " works with --headless only\n";
                return 2;
            }
        }
        // The text can't show whether --screen was given, as it starts out as "1080x1920"; the
        // count can. The option is looked up by name because no pointer to it was kept.
        if (cli.get_option("--screen")->count() > 0) {
            std::cerr << "plinthar-rails: --screen works with --headless only; the window takes --size\n";
            return 2;
        }
        WindowedOptions w;
        if (!parseSize(size, w.width, w.height)) {
            std::cerr << "plinthar-rails: --size takes WIDTHxHEIGHT in screen points, e.g. 540x960, not "
                      << eng::quoted(size) << "\n";
            return 2;
        }
        // The picture is of the last frame, and without --frames the command line names no last
        // frame.
        if (screenshotOpt->count() > 0 && framesOpt->count() == 0) {
            std::cerr << "plinthar-rails: --screenshot needs --frames N (the frame to save)\n";
            return 2;
        }
        w.dataDir = dataDir; // empty: the window finds the user's data folder
        // Passed on as an optional, so that the window can tell a chosen seed, 0 included, from
        // none.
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
        if (!record.empty()) {
            w.recordInput = record;
        }
        w.options = options;
        w.fullscreen = fullscreen;
        w.mute = mute;
        w.verbose = verbose;
        // The window's way ends here with the runner's own exit code; all that follows is for the
        // headless run.
        return runWindow(w);
    }
    // Asked by count() and not by value: `size` has a default text, so its value looks the same
    // whether or not --size was given.
    for (const CLI::Option* opt : {fullscreenOpt, sizeOpt, muteOpt, screenshotOpt, recordOpt}) {
        if (opt->count() > 0) {
            std::cerr << "plinthar-rails: " << opt->get_name()
                      << " is an option of the window, not of --headless\n";
            return 2;
        }
    }
    // The window can find a folder by itself, but a headless run has to be told one, so it does
    // not touch the user's own preferences unasked.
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
    // At most one of the two is set. With neither, runHeadless() picks the length: one second past
    // the last event of the input script, or 10 seconds without a script.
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
