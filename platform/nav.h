#pragma once
// A navigation agent: walks in a straight line toward its destination at its speed, on the board
// plane, turning its object to face the way it goes (its local x axis, as a heading is the z angle).
// Within the stopping distance of the destination it has arrived: it stops there and stands.

#include <optional>

#include "platform/component.h"
#include "platform/math.h"

namespace eng {

class NavAgent : public ComponentOf<NavAgent> {
public:
    float speed = 3.5f;
    float stoppingDistance = 0.05f;
    bool updateRotation = true;

    Vec3 velocity() const { return velocity_; }
    bool hasDestination() const { return destination_.has_value(); }
    std::optional<Vec3> destination() const { return destination_; }
    void SetDestination(Vec3 target) { destination_ = target; }
    void ResetPath() { destination_.reset(); }
    void update() override;

private:
    std::optional<Vec3> destination_;
    Vec3 velocity_;
};

} // namespace eng
