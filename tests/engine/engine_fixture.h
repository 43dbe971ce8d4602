#pragma once
// A bare engine with recording services, and a probe component that writes every lifecycle step it
// receives into a shared event list, so tests can compare whole sequences.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/recording.h"

namespace enginetest {

inline constexpr double kFrame = 1.0 / 60.0;

using Events = std::vector<std::string>;

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : recording(trace), engine(recording.services(), eng::Prefs(), eng::Resources()) {}

    // Registers `build` as scene "S", loads it and runs the frame in which the load takes effect.
    void loadScene(std::function<void(eng::Engine&)> build) {
        engine.registerScene("S", std::move(build));
        engine.LoadScene("S");
        frame();
    }
    void frame(const eng::InputFrame& input = {}) { engine.frame(kFrame, input); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }
    std::vector<std::string> logLines() const { return trace.logLines(); }

    // The event list outlives the engine: tearing the engine down still runs destroy steps.
    Events events;
    eng::Trace trace;
    eng::RecordingServices recording;
    eng::Engine engine;
};

// Writes "<tag>.<step>" for each step; `hooks` lets a test act inside a step.
// Its fields are set in the constructor, because a component added to a live object wakes inside
// addComponent.
struct Probe : eng::ComponentOf<Probe> {
    Probe(Events* events, std::string name, bool startEnabled = true) : out(events), tag(std::move(name)) {
        setEnabled(startEnabled);
    }
    Events* out = nullptr;
    std::string tag;
    std::function<void(Probe&)> onAwake, onStart, onFixed, onUpdate;
    int fixedCount = 0, updateCount = 0;

    void note(const char* step) {
        if (out != nullptr) {
            out->push_back(tag + "." + step);
        }
    }
    void awake() override {
        note("wake");
        if (onAwake) {
            onAwake(*this);
        }
    }
    void onEnable() override { note("enable"); }
    void start() override {
        note("start");
        if (onStart) {
            onStart(*this);
        }
    }
    void fixedUpdate() override {
        ++fixedCount;
        if (onFixed) {
            onFixed(*this);
        }
    }
    void update() override {
        ++updateCount;
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
};

inline Probe& addProbe(eng::GameObject& o, Events& out, std::string tag, bool enabled = true) {
    return o.addComponent<Probe>(&out, std::move(tag), enabled);
}

} // namespace enginetest
