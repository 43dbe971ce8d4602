#include "game/train/HeadingLook.h"

#include <cmath>

#include "game/shell/PlayerOptions.h"
#include "game/train/SnakeManager.h"
#include "platform/engine.h"

namespace Plinthar {

void HeadingLook::start() {
    follower = engine().FindObjectOfType<SnakeManager>();
    shown = heading;
    update();
}

void HeadingLook::update() {
    if (const SnakeManager* sm = follower.get(); sm != nullptr && sm->rotateTarget != -1) {
        heading = sm->rotateTarget; // -1 is the follower's "stand still", not a heading
    }
    // the shorter way round, eased: fast at first, settling into the new heading
    const float left = std::remainder(heading - shown, 360.0f);
    const float dt = engine().time().deltaTime;
    if (CurrentOptions.reducedMotion || std::fabs(left) < 0.5f) {
        shown = heading;
    } else {
        shown += left * (1 - std::exp(-dt / kTurnEase));
    }
    if (eng::GameObject* body = view.get()) {
        // the z angle alone, as eulerAngles() gives it, without working out the other two
        body->transform().setLocalEulerAngles({0, 0, shown - transform().rotation().eulerZ()});
    }
}

} // namespace Plinthar
