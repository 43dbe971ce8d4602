#pragma once
// A rider's walking and facing: it keeps facing the locomotive until the drop-off gives it a walk
// target, then it walks there at 3.5 units a second and stays, facing it. It turns about one axis.

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace Plinthar {
class SnakeManager;
}

class Person : public eng::ComponentOf<Person> {
public:
    eng::ObjectRef targetPosition;

    void start() override;
    void update() override;

    void visitRefs(eng::RefVisitor& v) override {
        v(snakeManager);
        v(targetPosition);
    }

private:
    eng::Ref<Plinthar::SnakeManager> snakeManager;
    bool lookAtTarget = true; // kept: the game does not read it
    // the look last worked out, and the tilt it was worked out for
    eng::Quat look_;
    float lookTilt_ = 0;
    bool lookKnown_ = false;
};
