#include "game/train/HeadingLook.h"

#include "game/train/SnakeManager.h"
#include "platform/engine.h"

namespace Plinthar {

void HeadingLook::start() {
    follower = engine().FindObjectOfType<SnakeManager>();
    update();
}

void HeadingLook::update() {
    if (const SnakeManager* sm = follower.get(); sm != nullptr && sm->rotateTarget != -1) {
        heading = sm->rotateTarget; // -1 is the follower's "stand still", not a heading
    }
    if (eng::GameObject* body = view.get()) {
        // the z angle alone, as eulerAngles() gives it, without working out the other two
        body->transform().setLocalEulerAngles({0, 0, heading - transform().rotation().eulerZ()});
    }
}

} // namespace Plinthar
