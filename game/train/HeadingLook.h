#pragma once
// Turns the locomotive's drawn body to the way the train heads. The body follower holds the
// locomotive at its own angle while it stands (before the first swipe and after a crash); the look
// keeps the last heading instead, and up before the first turn, the way the first hint points.

#include "platform/component.h"
#include "platform/ref.h"

namespace Plinthar {

class SnakeManager;

class HeadingLook : public eng::ComponentOf<HeadingLook> {
public:
    eng::ObjectRef view; // the drawn body, a child of the locomotive
    float heading = 90;  // degrees, the way the look faces until the first turn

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
