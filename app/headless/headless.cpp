#include "app/headless/headless.h"

#include <cmath>
#include <ostream>

#include "app/headless/game_setup.h"
#include "app/headless/state.h"
#include "platform/output_file.h"
#include "platform/prefs.h"

namespace app {

namespace fs = std::filesystem;

HeadlessGame::HeadlessGame(const GameConfig& config, eng::ConsoleLog console) : recording_(trace_, console) {
    engine_ = createGame(config, recording_.services());
    trace_.setClock([e = engine_.get()] { return std::pair{e->time().time, e->time().frameCount}; });
}

HeadlessGame::~HeadlessGame() = default;

void HeadlessGame::frame(const eng::InputFrame& input) {
    ++frames_;
    engine_->frame(kFrameSeconds, input);
}

void HeadlessGame::runFrames(int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        eng::InputFrame f;
        f.pointer.held = held_;
        f.pointer.position = pointer_;
        frame(f);
    }
}

void HeadlessGame::runSeconds(double s) {
    runFrames(static_cast<int64_t>(std::llround(s / kFrameSeconds)));
}

void HeadlessGame::press(eng::Vec2 at) {
    pointer_ = at;
    held_ = true;
    eng::InputFrame f;
    f.pointer = {true, true, false, at};
    frame(f);
}

void HeadlessGame::drag(eng::Vec2 to) {
    pointer_ = to;
    eng::InputFrame f;
    f.pointer = {false, held_, false, to};
    frame(f);
}

void HeadlessGame::release(eng::Vec2 at) {
    pointer_ = at;
    held_ = false;
    eng::InputFrame f;
    f.pointer = {false, false, true, at};
    frame(f);
}

void HeadlessGame::hold(int frames) {
    runFrames(frames);
}

void HeadlessGame::key(const std::string& name) {
    eng::InputFrame f;
    f.pointer.held = held_;
    f.pointer.position = pointer_;
    f.keysPressed.push_back(name);
    frame(f);
}

void HeadlessGame::swipe(eng::Vec2 from, eng::Vec2 delta) {
    press(from);
    drag(from + delta);
    release(from + delta);
}

int refuseDataFolder(const eng::DataFolder& folder, std::ostream& err) {
    err << "plinthar-rails: " << folder.problem() << "\n";
    return folder.status() == eng::DataFolder::Status::Busy ? 1 : 2;
}

int runHeadless(const HeadlessOptions& o, std::ostream& err) {
    // held to the end of the run, past the game's last write
    const eng::DataFolder folder(o.dataDir);
    if (folder.status() != eng::DataFolder::Status::Ready) {
        return refuseDataFolder(folder, err);
    }
    InputEvents events;
    if (o.input) {
        ParseResult parsed = loadInputScript(*o.input);
        if (!parsed.error.empty()) {
            err << parsed.error << "\n";
            return 2;
        }
        events = std::move(parsed.events);
    }
    // Both are opened before the run, so that a name that cannot be written stops it before it starts.
    eng::OutputFile traceOut, stateOut;
    if (o.trace) {
        traceOut = eng::OutputFile(*o.trace, "the trace file");
    }
    if (o.state && traceOut.problem().empty()) {
        stateOut = eng::OutputFile(*o.state, "the state file");
    }
    for (const eng::OutputFile* out : {&traceOut, &stateOut}) {
        if (!out->problem().empty()) {
            err << "plinthar-rails: " << out->problem() << "\n";
            return 2;
        }
    }

    GameConfig config;
    config.dataDir = o.dataDir;
    config.resources = o.resources;
    config.seed = o.seed;
    config.screenWidth = o.screenWidth;
    config.screenHeight = o.screenHeight;
    config.options.language = o.language;
    HeadlessGame game(config, eng::ConsoleLog::standard(o.verbose));
    if (!folder.warning().empty()) {
        game.engine().Log(folder.warning(), eng::LogLevel::Warning);
    }
    // Every event goes to the file as it happens, so a crash still leaves the trace up to it, and none
    // is kept: in memory, the trace of a long run would grow without end.
    game.trace().streamTo(
        [&traceOut](const eng::TraceEvent& e) { traceOut.write(eng::Trace::toJsonLine(e) + "\n"); });

    InputPlayer player(std::move(events));
    int64_t frames = 0;
    if (o.frames) {
        frames = *o.frames;
    } else {
        double seconds = o.seconds ? *o.seconds : (o.input ? player.lastEventTime() + 1.0 : 10.0);
        frames = static_cast<int64_t>(std::llround(seconds / kFrameSeconds));
    }
    for (int64_t i = 0; i < frames; ++i) {
        game.frame(player.next(static_cast<double>(i + 1) * kFrameSeconds));
    }
    game.trace().streamTo({}); // the trace ends with the last frame

    int code = 0;
    if (o.state) {
        stateOut.write(stateJson(game.engine()) + "\n");
    }
    for (eng::OutputFile* out : {&stateOut, &traceOut}) {
        if (std::string problem = out->close(); !problem.empty()) {
            err << "plinthar-rails: " << problem << "\n";
            code = 1;
        }
    }
    if (reportUnsaved(game.engine().prefs(), err)) {
        code = 1;
    }
    return code;
}

bool reportUnsaved(const eng::Prefs& prefs, std::ostream& err) {
    // The failing writes were a warning as they began; the run's progress is lost all the same.
    if (prefs.writeError().empty()) {
        return false;
    }
    err << "plinthar-rails: the progress of this run is not saved: " << prefs.writeError() << "\n";
    return true;
}

} // namespace app
