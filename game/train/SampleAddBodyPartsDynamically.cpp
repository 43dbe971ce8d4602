/*
 * Looks up the SnakeManager on its own object at start and polls four number keys each frame
 * without acting on them.
 */
#include "game/train/SampleAddBodyPartsDynamically.h"

#include "game/train/SnakeManager.h"
#include "platform/engine.h"

namespace Plinthar {

void SampleAddBodyPartsDynamically::start() {
    snakeM = gameObject().getComponent<SnakeManager>();
}

void SampleAddBodyPartsDynamically::update() {
    const eng::Input& input = engine().input();
    for (const char* key : {"1", "2", "3", "4"}) {
        (void)input.GetKeyDown(key); // read and left alone
    }
}

void SampleAddBodyPartsDynamically::AddObjectToSnake(eng::ObjectRef /*obj*/) {}

} // namespace Plinthar
