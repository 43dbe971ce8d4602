#include "game/passengers/Person.h"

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
    if (eng::GameObject* target = targetPosition.get()) {
        const eng::Vec3 to = target->transform().position();
        t.lookAt(to);
        t.setPosition(eng::moveTowards(t.position(), to, kWalkSpeed * engine().time().deltaTime));
    } else if (Plinthar::SnakeManager* sm = snakeManager.get()) {
        if (eng::Rigidbody2D* head = sm->snakeHead.get()) {
            const eng::Vec2 p = head->position();
            t.lookAt({p.x, p.y, 0});
        }
    }
    // only the tilt of the look survives: the person turns about one axis, standing up off the board
    t.setEulerAngles({t.eulerAngles().x, -90, 90});
}
