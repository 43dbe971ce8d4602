#pragma once
// The scene the engine benchmarks run (and the steady-frame allocation test checks): objects that
// each steer a dynamic body in their fixed step, run a timed routine and carry a trigger collider.
// They circle about their grid points, so neighbours touch now and then and contacts come and go.

#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/recording.h"

namespace bench {

struct Wanderer : eng::ComponentOf<Wanderer> {
    float phase = 0;
    int ticks = 0;
    int contacts = 0;
    eng::Ref<eng::Rigidbody2D> body;

    void start() override {
        body = gameObject().getComponent<eng::Rigidbody2D>();
        StartRoutine(Tick());
    }
    void fixedUpdate() override {
        const float t = static_cast<float>(engine().time().time) * 2.0f + phase;
        if (eng::Rigidbody2D* rb = body.get()) {
            rb->setVelocity({std::cos(t), std::sin(t)});
        }
    }
    void onTrigger(eng::Collider2D& /*other*/) override { ++contacts; }

    eng::Routine Tick() {
        for (;;) {
            co_await eng::WaitSeconds{0.1f};
            ++ticks;
        }
    }
};

// Gives a bare object the body, trigger and component of one benchmark object.
inline void equip(eng::GameObject& o, float phase) {
    auto& rb = o.addComponent<eng::Rigidbody2D>();
    rb.gravityScale = 0;
    auto& box = o.addComponent<eng::BoxCollider2D>();
    box.isTrigger = true;
    box.size = {0.9f, 0.9f};
    o.addComponent<Wanderer>().phase = phase;
}

// An engine with recording services and the scene "Bench" of `count` objects on a grid, loaded.
class BenchWorld {
public:
    explicit BenchWorld(int count) : recording_(trace_) {
        engine_ = std::make_unique<eng::Engine>(recording_.services(), eng::Prefs(), eng::Resources());
        engine_->registerScene("Bench", [count](eng::Engine& e) {
            for (int i = 0; i < count; ++i) {
                eng::GameObject& o = e.CreateObject("mover");
                o.transform().setPosition(
                    {static_cast<float>(i % 20), std::floor(static_cast<float>(i) / 20.0f), 0});
                equip(o, static_cast<float>(i) * 0.7f);
            }
        });
        engine_->LoadScene("Bench");
        frame();
    }
    void frame() { engine_->frame(1.0 / 60.0); }
    eng::Engine& engine() { return *engine_; }

private:
    eng::Trace trace_;
    eng::RecordingServices recording_;
    std::unique_ptr<eng::Engine> engine_;
};

} // namespace bench
