#pragma once
// A bare engine with recording services and a one-off scene, for testing single components without
// the game scene.

#include <functional>
#include <string>
#include <utility>

#include "game/shell/VQSettings.h"
#include "platform/engine.h"
#include "platform/recording.h"

namespace testing_support {

class ComponentWorld {
public:
    // The scene is built on the first frame, so preferences set before it are what the wake steps read.
    explicit ComponentWorld(std::function<void(eng::Engine&)> build, uint64_t seed = 1)
        : engine(recorder.services(), eng::Prefs(), eng::Resources(), {.seed = seed}) {
        trace.setClock([this] { return std::pair{engine.time().time, engine.time().frameCount}; });
        // Class-wide flags outlive an engine; instance slots of an earlier engine already read empty.
        Plinthar::VQSettings::VibrationsEnabled = false;
        engine.registerScene("Test", std::move(build));
        engine.LoadScene("Test");
    }

    void frame() { engine.frame(kFrame); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }
    void reload() {
        engine.LoadScene("Test");
        frame();
    }
    std::vector<std::string> sounds() const { return trace.texts("sound", "clip"); }

    static constexpr double kFrame = 1.0 / 60;

    // In this order: the engine records into the trace through the recorder.
    eng::Trace trace;
    eng::RecordingServices recorder{trace};
    eng::Engine engine;
};

} // namespace testing_support
