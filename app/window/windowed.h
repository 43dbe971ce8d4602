#pragma once
// The window face: the game in a desktop window through SDL2. The same scene and engine as
// headless, with real services (sound, rumble, the log and events files, the browser), frames at
// the display's pace capped at the game's target frame rate, and the player's mouse, touch and
// keys turned into the game's own input.
//
// The window only turns its devices into the game's input: pointer presses, drags and releases
// (the engine's interface hit-tests them, as for every face) and keys by name. What a key does is
// the game's, through its key bindings: arrows and W A S D steer, M flips the sound switch,
// Escape opens and closes the settings screen, P pauses and resumes, R asks the locomotive to shift
// its wagons. F11 toggles fullscreen, the window's own key. A game controller's buttons go on as
// key names too ("PadUp", "PadDown", "PadLeft", "PadRight", "PadA", "PadB", "PadStart",
// "PadBack"); its left stick sends the D-pad's names, once when pushed past half its range and
// again only after it came back near the centre.
// When the window comes back from the background (focus or minimise) it sends the key "Pause",
// and the game shows its pause screen.

#include <SDL2/SDL.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/headless/input_script.h"
#include "app/tools/input_recorder.h"
#include "app/window/input_queue.h"
#include "app/window/window_options.h"
#include "platform/data_folder.h"
#include "platform/engine.h"
#include "platform/recording.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_services.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/view.h"
#include "platform/trace.h"

namespace app {

class WindowedGame {
public:
    // Takes the data folder, opens the window, the renderer, the font, the sound and the game. On
    // failure: nullptr, one message in `err` and the exit code in `exitCode` (1: another game is using
    // the data folder, no font, no window or no display to open one on; 2: a bad input script). A data
    // folder that takes no file does not stop the game: it plays on from what it could read.
    //
    // Until it is destroyed, SIGTERM and SIGINT end the game's loop as closing the window does.
    static std::unique_ptr<WindowedGame> create(const WindowedOptions& options, std::ostream& err,
                                                int& exitCode);
    ~WindowedGame();
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    // Handles the window's events and, unless the game is paused, plays, draws and shows one frame.
    // False once the player has closed the window or the frames asked for have run.
    bool step();
    // Steps until the end; tries once more to save progress that waits in memory, and saves the
    // screenshot if one was asked for. The exit code: 1 when progress or the screenshot could not be
    // saved.
    int run(std::ostream& err);

    bool paused() const { return pauseInBackground_ && (!focused_ || minimized_); }
    int64_t frames() const { return frames_; }
    eng::Engine& engine() { return *engine_; }
    eng::Trace& trace() { return trace_; }
    SDL_Window* window() { return window_; }
    // Draws the scene as it stands and reads the picture back (tests look at it).
    eng::sdl::Pixels capture();
    // Where a point of the game's screen (game pixels, y upward) is in the window (screen points).
    eng::Vec2 gameToWindow(eng::Vec2 game) const;
    eng::Vec2 windowToGame(eng::Vec2 window) const;

private:
    WindowedGame() = default;
    void handle(const SDL_Event& e);
    void handleKey(const SDL_KeyboardEvent& k);
    void handleStick(const SDL_ControllerAxisEvent& a);
    void takeQuitSignals(); // SIGTERM and SIGINT end the loop until the game is destroyed
    void toggleFullscreen();
    void setPaused(bool was);
    void playFrame();
    void retrySave(); // after a frame: a pending save is tried again every kSaveRetrySeconds
    void drawFrame();
    eng::sdl::View outputView() const;
    eng::sdl::View windowView() const;
    double frameSeconds();

    WindowedOptions options_;
    std::unique_ptr<eng::DataFolder> folder_; // first in, last out: held past the game's last write
    eng::Trace trace_;
    std::unique_ptr<eng::RecordingServices> recording_;
    std::unique_ptr<eng::sdl::SdlServices> services_;
    std::unique_ptr<eng::Engine> engine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<eng::sdl::TextCache> text_;
    std::unique_ptr<eng::sdl::SceneRenderer> scene_;
    std::unique_ptr<InputPlayer> script_;
    std::unique_ptr<InputRecorder> recorder_; // what the game was given, with --record
    InputQueue input_;

    bool quit_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    // Not every loss of focus is the player going away: the window manager's first focus as the window
    // appears, and the focus a fullscreen toggle takes and gives back, are no return to the game.
    bool hadFocus_ = false;
    uint64_t toggledAt_ = 0; // the last fullscreen toggle, SDL's milliseconds; 0 for none
    bool fullscreen_ = false;
    SDL_Rect windowed_{}; // where the window was before it filled the display
    bool pauseInBackground_ = true;
    // Frames of exactly 1/60 s of game time, and real time that stands still while the game does, as
    // headless (a counted run, or a recorded one, so that its recording plays the same game headless);
    // a counted run also goes as fast as it can be drawn.
    bool fixedStep_ = false;
    bool countedFrames_ = false;
    bool resumed_ = false; // the next frame follows a pause: it gets the length of a normal one
    uint64_t lastCounter_ = 0;
    uint64_t pausedAt_ = 0;
    int64_t frames_ = 0;
    double gameSeconds_ = 0; // frame time handed to the game since the start

    // While progress waits in memory for a disk that took no file, a save is tried again this often (real
    // seconds), besides at every change and at the end: room may come back with nothing else changing.
    static constexpr double kSaveRetrySeconds = 5;
    double retryAt_ = 0; // real seconds of the engine's clock

    bool signalsTaken_ = false;
    struct sigaction oldSigterm_ {};
    struct sigaction oldSigint_ {};

    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;

    // the controller's left stick: where it stands, and whether it has steered since it left the centre
    eng::Vec2 stick_;
    bool stickOut_ = false;
};

// The user's data folder of the game (SDL's preference path), or empty when there is none.
std::filesystem::path defaultDataDir();

// Runs the window face. The exit code: 0; 1 for a data folder another game is using, a missing font,
// no window, progress that could not be saved or a failed screenshot; 2 for a bad input script.
int runWindowed(const WindowedOptions& options, std::ostream& err);

} // namespace app
