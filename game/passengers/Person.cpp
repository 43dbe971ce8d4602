#include "game/passengers/Person.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "game/shell/PlayerOptions.h"
#include "game/train/SnakeManager.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace {
constexpr float kWalkSpeed = 3.5f; // units a second
} // namespace

void Person::start() {
    snakeManager = engine().FindObjectOfType<Plinthar::SnakeManager>();
}

void Person::update() {
    eng::Transform& t = transform();
    const eng::Vec3 at = t.position();
    std::optional<eng::Vec3> facing;
    if (eng::GameObject* target = targetPosition.get()) {
        facing = target->transform().position();
        // with less motion a rider who got off stands where it runs to at once (and fades in there)
        const float step = Plinthar::CurrentOptions.reducedMotion ? std::numeric_limits<float>::infinity()
                                                                  : kWalkSpeed * engine().time().deltaTime;
        t.setPosition(eng::moveTowards(at, *facing, step));
    } else if (Plinthar::SnakeManager* sm = snakeManager.get()) {
        if (eng::Rigidbody2D* head = sm->snakeHead.get()) {
            const eng::Vec2 p = head->position();
            facing = eng::Vec3{p.x, p.y, 0};
        }
    }
    // only the tilt of the look survives: the person turns about one axis, standing up off the board
    // (the tilt of a look along `d` is the x angle of Quat::lookRotation(d), asin of -d.y)
    float tilt = 0;
    if (facing && (*facing - at).length() >= 1e-6f) {
        const eng::Vec3 d = (*facing - at).normalized();
        tilt = std::asin(std::clamp(-d.y, -1.0f, 1.0f)) * eng::kRadToDeg;
    } else {
        tilt = t.eulerAngles().x; // nothing to face: as it stands
    }
    // Quat::fromEuler({tilt, -90, 90}), its two fixed turns made once, and the whole worked out again
    // only for a new tilt: a rider that stands still keeps its look frame after frame
    static const eng::Quat kTurnY = eng::Quat::axisAngle({0, 1, 0}, -90);
    static const eng::Quat kTurnZ = eng::Quat::axisAngle({0, 0, 1}, 90);
    if (!lookKnown_ || !eng::sameBits(tilt, lookTilt_)) {
        look_ = kTurnY * eng::Quat::axisAngle({1, 0, 0}, tilt) * kTurnZ;
        lookTilt_ = tilt;
        lookKnown_ = true;
    }
    t.setRotation(look_);
}
