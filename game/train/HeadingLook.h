#pragma once
// Turns the locomotive's drawn body to the way the train heads. The body follower holds the
// locomotive at its own angle while it stands (before the first swipe and after a crash); the look
// keeps the last heading instead, and up before the first turn, the way the first hint points. A turn
// is eased over a few frames so the drawn locomotive swings round rather than snapping; the physics
// turns at once, and so does the look with reduced motion on.

#include "platform/component.h"
#include "platform/ref.h"

namespace Plinthar {

class SnakeManager;

class HeadingLook : public eng::ComponentOf<HeadingLook> {
public:
    eng::ObjectRef view; // the drawn body, a child of the locomotive
    float heading = 90;  // degrees, the way the look faces until the first turn
    float shown = 90;    // degrees, the way the look faces now, easing toward `heading`
    // Seconds in which the look closes about two thirds of what is left of a turn.
    static constexpr float kTurnEase = 0.045f;

    void start() override;
    void update() override;

    void visitRefs(eng::RefVisitor& v) override {
        v(view);
        v(follower);
    }

private:
    eng::Ref<SnakeManager> follower;
};

} // namespace Plinthar
