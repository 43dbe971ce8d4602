/*
 * Each frame takes a small step toward a point recomputed from the current position, so the object
 * drifts on without arriving.
 */
#include "game/passengers/MoveTowards.h"

#include "platform/engine.h"
#include "platform/numbers.h"

namespace {
// About 17.3 units long; it sets the drift's direction, not its speed.
const eng::Vec3 kAhead{10, 10, 10};
constexpr float kDriftSpeed = 0.1f; // units a second
} // namespace

void MoveTowards::start() {
    const eng::Vec3 p = transform().position();
    engine().Log(eng::formatShortest(eng::distance(p, p + kAhead)), eng::LogLevel::Debug);
}

void MoveTowards::update() {
    const eng::Vec3 p = transform().position();
    const eng::Vec3 q = p + kAhead;
    if (eng::distance(p, q) > 0.5f) {
        transform().setPosition(eng::moveTowards(p, q, kDriftSpeed * engine().time().deltaTime));
    }
}
