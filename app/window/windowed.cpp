#include "app/window/windowed.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <ostream>

#include "app/headless/headless.h"
#include "platform/interface.h"

namespace app {

namespace {

// The key name the window sends on coming back from the background; the game opens its pause
// screen on it.
constexpr const char* kComeBackKey = "Pause";
// How long after a fullscreen toggle a loss of focus is taken for the toggle's own.
constexpr uint64_t kToggleFocusMs = 1000;

// A stick counts as pushed past half its range, and as back at the centre within a quarter of it.
constexpr float kStickPushed = 0.5f;
constexpr float kStickAtRest = 0.25f;

// The controller's buttons by the key names the game binds; the stick sends the D-pad's.
constexpr const char* kPadUp = "PadUp";
constexpr const char* kPadDown = "PadDown";
constexpr const char* kPadLeft = "PadLeft";
constexpr const char* kPadRight = "PadRight";

const char* padButtonName(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return kPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return kPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return kPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return kPadRight;
    case SDL_CONTROLLER_BUTTON_A:
        return "PadA";
    case SDL_CONTROLLER_BUTTON_B:
        return "PadB";
    case SDL_CONTROLLER_BUTTON_START:
        return "PadStart";
    case SDL_CONTROLLER_BUTTON_BACK:
        return "PadBack";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return "PadLB";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return "PadRB";
    default:
        return nullptr;
    }
}

// SIGTERM (a logout, a system shutdown) and SIGINT (Ctrl+C in a terminal) end the game as closing the
// window does, so that the last save is tried; the loop reads the flag.
volatile std::sig_atomic_t quitSignalled = 0;

void askToQuit(int) {
    quitSignalled = 1;
}

} // namespace

void WindowedGame::takeQuitSignals() {
    quitSignalled = 0;
    struct sigaction quit {};
    quit.sa_handler = askToQuit;
    sigemptyset(&quit.sa_mask);
    ::sigaction(SIGTERM, &quit, &oldSigterm_);
    ::sigaction(SIGINT, &quit, &oldSigint_);
    signalsTaken_ = true;
}

WindowedGame::~WindowedGame() {
    // the game goes first: its last steps may still log or play a sound
    engine_.reset();
    services_.reset();
    scene_.reset();
    text_.reset();
    if (TTF_WasInit() != 0) {
        TTF_Quit();
    }
    if (signalsTaken_) {
        ::sigaction(SIGTERM, &oldSigterm_, nullptr);
        ::sigaction(SIGINT, &oldSigint_, nullptr);
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_Quit();
}

// ---------------------------------------------------------------- views

eng::sdl::View WindowedGame::outputView() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return eng::sdl::View::fit(w, h);
}

eng::sdl::View WindowedGame::windowView() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return eng::sdl::View::fit(w, h);
}

eng::Vec2 WindowedGame::gameToWindow(eng::Vec2 game) const {
    return windowView().toOutput(game);
}

eng::Vec2 WindowedGame::windowToGame(eng::Vec2 window) const {
    return windowView().toGame(window);
}

// ---------------------------------------------------------------- events

void WindowedGame::handle(const SDL_Event& e) {
    const bool wasPaused = paused();
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // before the window first had focus, or just after a fullscreen toggle, nobody went away
            focused_ = !hadFocus_ || (toggledAt_ != 0 && SDL_GetTicks64() - toggledAt_ < kToggleFocusMs);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            hadFocus_ = true;
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            minimized_ = false;
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        handleKey(e.key);
        break;
    case SDL_RENDER_TARGETS_RESET:
        scene_->forgetTextures(); // the kept pictures of shapes were lost with the targets
        break;
    case SDL_RENDER_DEVICE_RESET:
        scene_->forgetTextures();
        text_->clear();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
            input_.press(windowToGame({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
        }
        break;
    case SDL_MOUSEMOTION:
        if ((e.motion.state & SDL_BUTTON_LMASK) != 0 && e.motion.which != SDL_TOUCH_MOUSEID &&
            input_.held()) {
            input_.move(windowToGame({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && input_.held()) {
            input_.release(windowToGame({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
        }
        break;
    // only the controller the services opened (for its rumble) reports its buttons and stick
    case SDL_CONTROLLERBUTTONDOWN:
        if (const char* name = padButtonName(e.cbutton.button)) {
            input_.key(name);
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        handleStick(e.caxis);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        eng::Vec2 at =
            windowToGame({e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)});
        if (e.type == SDL_FINGERDOWN && !fingerDown_ && !input_.held()) {
            fingerDown_ = true;
            finger_ = e.tfinger.fingerId;
            input_.press(at);
        } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
            if (e.type == SDL_FINGERMOTION) {
                input_.move(at);
            } else if (e.type == SDL_FINGERUP) {
                fingerDown_ = false;
                input_.release(at);
            }
        }
        break;
    }
    default:
        break;
    }
    services_->handleEvent(e);
    if (paused() != wasPaused) {
        setPaused(wasPaused);
    }
}

void WindowedGame::handleKey(const SDL_KeyboardEvent& k) {
    if (k.repeat != 0) {
        return;
    }
    if (k.keysym.sym == SDLK_F11) {
        toggleFullscreen();
        return;
    }
    // every other key reaches the game by its name ("Up", "W", "M", "Escape", ...); the game's key
    // bindings say what it does
    if (k.keysym.sym == SDLK_TAB && (k.keysym.mod & KMOD_SHIFT) != 0) {
        input_.key("Shift+Tab"); // back through the screen's controls
        return;
    }
    const char* name = SDL_GetKeyName(k.keysym.sym);
    if (name != nullptr && name[0] != '\0') {
        input_.key(name);
    }
}

void WindowedGame::handleStick(const SDL_ControllerAxisEvent& a) {
    const float v = static_cast<float>(a.value) / 32767.0f;
    if (a.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        stick_.x = v;
    } else if (a.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        stick_.y = v; // the stick's y grows downward
    } else {
        return;
    }
    const float ax = std::fabs(stick_.x), ay = std::fabs(stick_.y);
    if (!stickOut_ && std::max(ax, ay) > kStickPushed) {
        stickOut_ = true;
        input_.key(ax > ay ? (stick_.x > 0 ? kPadRight : kPadLeft) : (stick_.y > 0 ? kPadDown : kPadUp));
    } else if (stickOut_ && ax < kStickAtRest && ay < kStickAtRest) {
        stickOut_ = false;
    }
}

// Fullscreen is a borderless window over the whole display, not a request to the window manager:
// without a window manager that request is never honoured, while SDL reports the display's size as
// if it were, and the game laid out for a size the window never got. Moving and sizing a window is
// done with or without one, and the layout follows the size the window really has.
void WindowedGame::toggleFullscreen() {
    toggledAt_ = SDL_GetTicks64();
    if (!fullscreen_) {
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) {
            return; // no display to fill: the window stays as it is
        }
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    fullscreen_ = !fullscreen_;
}

void WindowedGame::setPaused(bool was) {
    const uint64_t now = SDL_GetPerformanceCounter();
    if (!was) {
        pausedAt_ = now;
        services_->audio().setPaused(true);
        if (input_.held()) {
            // the release happens elsewhere: the game must not think the pointer is still down, and
            // the control it holds must not take that release for a click
            fingerDown_ = false;
            input_.cancel();
        }
        return;
    }
    resumed_ = true;
    // the game comes back paused: a player returning to the window never finds the train already moving
    input_.key(kComeBackKey);
    if (!fixedStep_) {
        // real time went on while the game stood still
        engine_->time().realtimeSinceStartup +=
            static_cast<double>(now - pausedAt_) / static_cast<double>(SDL_GetPerformanceFrequency());
    }
    services_->audio().setPaused(false);
}

// ---------------------------------------------------------------- frames

double WindowedGame::frameSeconds() {
    const int target = engine_->time().targetFrameRate;
    const double nominal = target > 0 ? 1.0 / target : kFrameSeconds;
    if (fixedStep_) {
        return kFrameSeconds;
    }
    const uint64_t now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    if (resumed_ || frames_ == 0) {
        resumed_ = false;
        dt = nominal;
    }
    // a long stall (a dragged window, a slow disk) counts as a quarter second at most
    return std::clamp(dt, 0.0, 0.25);
}

void WindowedGame::playFrame() {
    const double dt = frameSeconds();
    gameSeconds_ += dt;
    eng::InputFrame f = input_.next();
    if (script_) {
        eng::InputFrame s = script_->next(gameSeconds_);
        if (s.pointer.down || s.pointer.up || s.pointer.held) {
            f.pointer = s.pointer;
        }
        for (auto& k : s.keysPressed) {
            f.keysPressed.push_back(std::move(k));
        }
    }
    if (recorder_) {
        recorder_->frame(frames_, f);
    }
    engine_->frame(dt, f);
}

void WindowedGame::drawFrame() {
    scene_->draw(*engine_, outputView());
}

bool WindowedGame::step() {
    SDL_Event e;
    if (paused() && SDL_WaitEventTimeout(&e, 100) != 0) {
        handle(e); // waits for the window to come back without spinning
    }
    while (SDL_PollEvent(&e) != 0) {
        handle(e);
    }
    if (quitSignalled != 0) {
        quit_ = true;
    }
    if (quit_) {
        return false;
    }
    if (paused()) {
        return true;
    }
    const uint64_t start = SDL_GetPerformanceCounter();
    playFrame();
    retrySave();
    drawFrame();
    if (frames_ == 0) {
        SDL_ShowWindow(window_); // the first picture the window shows is the game's first frame
    }
    SDL_RenderPresent(renderer_);
    ++frames_;
    if (options_.frames && frames_ >= *options_.frames) {
        return false;
    }
    // frames are capped at the game's target frame rate (vsync usually holds them there already)
    const int target = engine_->time().targetFrameRate;
    if (!countedFrames_ && target > 0) {
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        const uint64_t deadline = start + static_cast<uint64_t>(freq / target);
        for (uint64_t now = SDL_GetPerformanceCounter(); now < deadline; now = SDL_GetPerformanceCounter()) {
            // sleep while there is time enough; wait out the last moment awake, as a sleep oversleeps
            double ms = static_cast<double>(deadline - now) * 1000.0 / freq;
            if (ms >= 1.5) {
                SDL_Delay(static_cast<Uint32>(ms - 0.5));
            }
        }
    }
    return true;
}

void WindowedGame::retrySave() {
    eng::Prefs& prefs = engine_->prefs();
    const double now = engine_->time().realtimeSinceStartup;
    if (prefs.pending() && now >= retryAt_) {
        prefs.retry();
    }
    if (!prefs.pending() || now >= retryAt_) {
        retryAt_ = now + kSaveRetrySeconds;
    }
}

eng::sdl::Pixels WindowedGame::capture() {
    drawFrame();
    return eng::sdl::readPixels(renderer_);
}

int WindowedGame::run(std::ostream& err) {
    while (step()) {
    }
    // the last chance of progress that waits in memory
    eng::Prefs& prefs = engine_->prefs();
    if (prefs.pending()) {
        prefs.retry();
    }
    const bool saved = !prefs.pending();
    if (!saved) {
        err << "plinthar-rails: the progress of this run is not saved in " << prefs.folder().string() << ": "
            << prefs.writeError() << "\n";
    }
    if (recorder_) {
        if (std::string problem = recorder_->end(frames_); !problem.empty()) {
            err << "plinthar-rails: " << problem << "\n";
            return 1;
        }
    }
    if (options_.screenshot) {
        std::string problem = eng::sdl::savePng(capture(), *options_.screenshot);
        if (!problem.empty()) {
            err << "plinthar-rails: " << problem << "\n";
            return 1;
        }
    }
    return saved ? 0 : 1;
}

std::filesystem::path defaultDataDir() {
    char* path = SDL_GetPrefPath("plinthar", "plinthar-rails");
    if (path == nullptr) {
        return {};
    }
    std::filesystem::path p(path);
    SDL_free(path);
    return p;
}

int runWindowed(const WindowedOptions& options, std::ostream& err) {
    int code = 0;
    std::unique_ptr<WindowedGame> game = WindowedGame::create(options, err, code);
    if (!game) {
        return code;
    }
    return game->run(err);
}

} // namespace app
