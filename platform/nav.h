#pragma once
// A navigation agent: walks straight toward its destination at its speed, on the board plane.

#include <optional>

#include "platform/component.h"
#include "platform/math.h"

namespace eng {

class NavAgent : public ComponentOf<NavAgent> {
public:
    float speed = 3.5f;
    Vec3 velocity() const { return velocity_; }
    void SetDestination(Vec3 target) { destination_ = target; }
    void ResetPath() { destination_.reset(); }
    void update() override;

private:
    std::optional<Vec3> destination_;
    Vec3 velocity_;
};

} // namespace eng
