// The window face's set-up: the data folder, the input script and recording, the window, its
// renderer and font, the sound and the game, each failure with its own message and exit code.

#include <SDL2/SDL.h>

#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "app/headless/game_setup.h"
#include "app/looks/game_effects.h"
#include "app/looks/game_looks.h"
#include "app/looks/game_sounds.h"
#include "app/window/windowed.h"
#include "platform/sdl/icon.h"
#include "platform/sdl/renderer_choice.h"

namespace app {

namespace {

// A player who started the game from a desktop menu sees no standard error; a window of SDL's
// offscreen driver (the tests, a screenshot on a server) has no one to show a box to.
void showError(const std::string& text) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || std::string_view(driver) != "offscreen") {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Plinthar Rails", text.c_str(), nullptr);
    }
}

} // namespace

std::unique_ptr<WindowedGame> WindowedGame::create(const WindowedOptions& options, std::ostream& err,
                                                   int& exitCode) {
    WindowedOptions o = options;
    if (o.fontFile.empty()) {
        o.fontFile = eng::sdl::kDefaultFontFile;
    }
    if (o.dataDir.empty()) {
        o.dataDir = defaultDataDir();
        if (o.dataDir.empty()) {
            err << "plinthar-rails: no user data folder was found; give one with --data-dir DIR\n";
            exitCode = 2;
            return nullptr;
        }
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(o.fontFile, ec)) {
        err << "plinthar-rails: the font file " << o.fontFile.string()
            << " is missing; install the package fonts-dejavu-core\n";
        exitCode = 1;
        return nullptr;
    }
    // A folder that takes no file (full, read-only, not even made) does not stop play: the game keeps
    // its progress in memory, says so on the screen and tries again. Another game on it does.
    auto folder = std::make_unique<eng::DataFolder>(o.dataDir);
    if (folder->status() == eng::DataFolder::Status::Busy) {
        err << "plinthar-rails: " << folder->problem() << "\n";
        showError(folder->problem());
        exitCode = 1;
        return nullptr;
    }
    std::unique_ptr<WindowedGame> g(new WindowedGame());
    g->folder_ = std::move(folder);
    g->options_ = o;
    g->countedFrames_ = o.frames.has_value();
    g->fixedStep_ = o.frames.has_value() || o.recordInput.has_value();
    g->pauseInBackground_ = !o.screenshot.has_value();
    if (o.input) {
        ParseResult parsed = loadInputScript(*o.input);
        if (!parsed.error.empty()) {
            err << parsed.error << "\n";
            exitCode = 2;
            return nullptr;
        }
        g->script_ = std::make_unique<InputPlayer>(std::move(parsed.events));
    }
    if (o.recordInput) {
        std::string problem;
        g->recorder_ = InputRecorder::open(*o.recordInput, problem);
        if (!g->recorder_) {
            err << "plinthar-rails: " << problem << "\n";
            exitCode = 2;
            return nullptr;
        }
    }

    // Touch is read as touch, not also as a mouse (and the mouse not also as touch).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The game draws through its own renderer; a window surface (what a software renderer presents
    // through) needs no second, accelerated renderer of SDL's behind it. Loading one (EGL and its
    // drivers) was half the start-up of a window without a display of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // the game's own handlers, not SDL's: they end the loop the same way whatever SDL makes of them
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The desktop ties the window to the game's entry (its name and icon in the dock) by the window's
    // class, which SDL otherwise takes from the program's file name; a class set by the player stays.
    setenv("SDL_VIDEO_X11_WMCLASS", "io.plinthar.rails", 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "io.plinthar.rails", 0);
    g->takeQuitSignals();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0 &&
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        err << "plinthar-rails: cannot open a window: " << SDL_GetError() << "\n";
        exitCode = 1;
        return nullptr;
    }
    // With no display to reach, SDL settles for a driver that shows nothing and the game would play
    // unseen; only a run that asks for such a driver by name (the tests, a screenshot on a server)
    // gets one.
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current != nullptr ? current : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
        const char* display = std::getenv("DISPLAY");
        err << "plinthar-rails: no display to open a window on ("
            << (display == nullptr ? std::string("DISPLAY is not set")
                                   : "the display " + std::string(display) + " cannot be reached")
            << "); play on a desktop, or run with --headless\n";
        exitCode = 1;
        return nullptr;
    }
    // hidden until the game's first frame is drawn in it: nothing else is ever shown in the window
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    g->window_ = SDL_CreateWindow("Plinthar Rails", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                  o.height, flags);
    if (g->window_ == nullptr) {
        err << "plinthar-rails: cannot open a window: " << SDL_GetError() << "\n";
        exitCode = 1;
        return nullptr;
    }
    SDL_SetWindowMinimumSize(g->window_, 180, 320);
    if (o.fullscreen) {
        g->toggleFullscreen(); // as F11 makes it, with the asked size to come back to
    }
    if (SDL_Surface* icon = eng::sdl::makeIcon(64)) {
        SDL_SetWindowIcon(g->window_, icon);
        SDL_FreeSurface(icon);
    }
    // Vsync paces a player's frames; a run of counted frames goes as fast as it can.
    Uint32 rflags = g->countedFrames_ ? 0u : static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC);
    // An accelerated renderer only where there is a graphics card to draw on: without one (or without a
    // display of its own) OpenGL is Mesa drawing on the processor, which loaded for 100 ms of the start
    // and took most of the window's memory; SDL_RENDER_DRIVER, when set, decides instead.
    const char* askedRenderer = std::getenv("SDL_RENDER_DRIVER");
    const eng::sdl::RendererChoice choice =
        eng::sdl::chooseRenderer({.askedDriver = askedRenderer != nullptr ? askedRenderer : "",
                                  .displayOfItsOwn = driver != "offscreen" && driver != "dummy",
                                  .graphicsDevice = eng::sdl::hasGraphicsDevice()});
    if (choice == eng::sdl::RendererChoice::AsAsked) {
        g->renderer_ = SDL_CreateRenderer(g->window_, -1, rflags);
    } else if (choice == eng::sdl::RendererChoice::Accelerated) {
        g->renderer_ = SDL_CreateRenderer(g->window_, -1, rflags | SDL_RENDERER_ACCELERATED);
    }
    if (g->renderer_ == nullptr) {
        g->renderer_ = SDL_CreateRenderer(g->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (g->renderer_ == nullptr) {
        err << "plinthar-rails: cannot draw in the window: " << SDL_GetError() << "\n";
        exitCode = 1;
        return nullptr;
    }
    std::string fontError;
    g->text_ = eng::sdl::TextCache::open(g->renderer_, o.fontFile, fontError);
    if (!g->text_) {
        err << "plinthar-rails: " << fontError << "\n";
        exitCode = 1;
        return nullptr;
    }
    eng::sdl::LookRegistry painters;
    looks::registerGameLooks(painters);
    g->scene_ = std::make_unique<eng::sdl::SceneRenderer>(g->renderer_, *g->text_, std::move(painters),
                                                          looks::animatorEffect);

    if (o.record) {
        g->recording_ = std::make_unique<eng::RecordingServices>(g->trace_);
    }
    g->services_ = std::make_unique<eng::sdl::SdlServices>(
        o.dataDir, o.mute, g->recording_.get(),
        o.logToConsole ? eng::ConsoleLog::standard(o.verbose) : eng::ConsoleLog());
    looks::registerGameSounds(g->services_->audio());
    // made on their own thread while the game loads and draws its first frames; ready at the first cue
    g->services_->audio().prepareSounds();

    GameConfig config;
    config.dataDir = o.dataDir;
    config.resources = o.resources;
    config.seed = o.seed ? *o.seed : std::random_device{}();
    config.screenWidth = static_cast<int>(eng::sdl::kReferenceWidth);
    config.screenHeight = static_cast<int>(eng::sdl::kReferenceHeight);
    config.options = o.options;
    config.languageFromSystem = true;
    g->engine_ = createGame(config, g->services_->services());
    if (!g->folder_->warning().empty()) {
        g->services_->log(eng::LogLevel::Warning, g->folder_->warning());
    }
    if (g->folder_->status() != eng::DataFolder::Status::Ready) {
        // the save notice and the warning at once, not at the first change
        g->engine_->prefs().retry();
    }
    g->retryAt_ = kSaveRetrySeconds;
    auto clock = [e = g->engine_.get()] {
        return std::pair{e->time().time, e->time().frameCount};
    };
    g->trace_.setClock(clock);
    g->services_->setClock(clock);
    if (!o.seed) {
        g->services_->log(eng::LogLevel::Info, "Seed " + std::to_string(config.seed) +
                                                   " (play this game again with --seed " +
                                                   std::to_string(config.seed) + ")");
    }
    if (g->recorder_) {
        g->recorder_->header("a game played in the window", config.seed,
                             startingGameSpeed(g->engine_->prefs(), config.options),
                             g->engine_->prefs().all());
    }
    g->lastCounter_ = SDL_GetPerformanceCounter();
    exitCode = 0;
    return g;
}

} // namespace app
