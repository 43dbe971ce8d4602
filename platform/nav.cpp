/*
 * Clears the velocity each update, steps the object at most speed * deltaTime toward its
 * destination, and derives velocity and heading from the step taken, so a standing agent reads
 * zero.
 */
#include "platform/nav.h"

#include <cmath>

#include "platform/engine.h"

namespace eng {

void NavAgent::update() {
    velocity_ = {};
    if (!destination_) {
        return;
    }
    Vec3 from = transform().position();
    if (distance(from, *destination_) <= stoppingDistance) {
        destination_.reset(); // arrived: it stands where it is
        return;
    }
    float dt = engine().time().deltaTime;
    Vec3 to = moveTowards(from, *destination_, speed * dt);
    // This also keeps zero dt out of the division below.
    if (dt <= 0 || to == from) {
        return;
    }
    velocity_ = (to - from) / dt;
    transform().setPosition(to);
    if (updateRotation) {
        transform().setEulerAngles({0, 0, std::atan2(velocity_.y, velocity_.x) * kRadToDeg});
    }
}

} // namespace eng
