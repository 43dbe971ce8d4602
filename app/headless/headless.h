#pragma once
// The headless face: the real game scene and frame loop with recording services, frames of a fixed
// 1/60 s, driven by an input script, writing a trace and a state file. Tests use HeadlessGame directly.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/headless/input_script.h"
#include "game/shell/PlayerOptions.h"
#include "platform/console_log.h"
#include "platform/data_folder.h"
#include "platform/engine.h"
#include "platform/recording.h"
#include "platform/trace.h"

namespace app {

inline constexpr double kFrameSeconds = 1.0 / 60.0;
inline constexpr int64_t kLongestRunFrames = 216'000'000; // kLongestRunSeconds at 60 frames a second
static_assert(kLongestRunFrames == static_cast<int64_t>(kLongestRunSeconds * 60));

struct GameConfig {
    std::optional<std::filesystem::path> dataDir;   // none: preferences in memory only
    std::optional<std::filesystem::path> resources; // none: the built-in resources
    uint64_t seed = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
    Plinthar::PlayerOptions::Overrides options; // set for this run, not stored
    bool languageFromSystem = false;            // the window: the environment's language unless one is chosen
};

// One game with its engine, services and trace. The scene loads in the first frame. The trace keeps
// every log line; `console` shows those of its level on standard error as well.
class HeadlessGame {
public:
    explicit HeadlessGame(const GameConfig& config = {}, eng::ConsoleLog console = {});
    ~HeadlessGame();

    eng::Engine& engine() { return *engine_; }
    eng::Trace& trace() { return trace_; }

    void frame(const eng::InputFrame& input = {});
    void runFrames(int64_t n);
    void runSeconds(double s);
    // Runs frames until `done` holds or `maxSeconds` of real (frame) time have passed; true if it held.
    template <class F> bool runUntil(F done, double maxSeconds) {
        const int64_t limit = std::llround(maxSeconds / kFrameSeconds);
        for (int64_t i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            frame();
        }
        return done();
    }

    // Pointer helpers: each plays one frame with the pointer as given.
    void press(eng::Vec2 at);
    void drag(eng::Vec2 to);
    void release(eng::Vec2 at);
    void hold(int frames); // frames with the pointer still held where it is
    void key(const std::string& name);
    // A whole swipe: press, move by (dx, dy) in the next frame, release in the one after.
    void swipe(eng::Vec2 from, eng::Vec2 delta);

    double seconds() const { return static_cast<double>(frames_) * kFrameSeconds; }

private:
    eng::Trace trace_;
    eng::RecordingServices recording_;
    std::unique_ptr<eng::Engine> engine_;
    int64_t frames_ = 0;
    bool held_ = false;
    eng::Vec2 pointer_;
};

struct HeadlessOptions {
    std::filesystem::path dataDir;
    uint64_t seed = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::optional<std::filesystem::path> resources;
    std::optional<std::filesystem::path> input;
    std::optional<double> seconds;
    std::optional<int64_t> frames;
    std::optional<std::filesystem::path> trace;
    std::optional<std::filesystem::path> state;
    Plinthar::PlayerOptions::Overrides options; // set for this run, not stored
    bool verbose = false; // every log line on standard error, not only the warnings and errors
};

// Says why a run cannot use its data folder (eng::DataFolder), and gives the exit code: 1 when another
// game is using it, 2 when it cannot be created or written.
int refuseDataFolder(const eng::DataFolder& folder, std::ostream& err);

// Runs the headless face. Returns the exit code: 0; 1 when the trace or the state could not be
// written, the last change of the preferences could not be saved, or another game is using the data
// folder; 2 for an input or option error, or a data folder that cannot be created or written.
int runHeadless(const HeadlessOptions& options, std::ostream& err);

// When the run's last change of the preferences could not be saved, says so on `err` (one line
// naming why) and answers true: the run then exits 1, whichever face or tool it was.
bool reportUnsaved(const eng::Prefs& prefs, std::ostream& err);

} // namespace app
