#include "game/board/Obstacle.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/numbers.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace {
// Obstacles are there to be seen and hit from this stored level on.
constexpr int32_t kFirstLevelWithObstacles = 5;

void enable(eng::Component* c, bool on) {
    if (c != nullptr) {
        c->setEnabled(on);
    }
}
} // namespace

void Obstacle::start() {
    const bool on = engine().prefs().GetInt("LEVEL", 1) >= kFirstLevelWithObstacles;
    if (eng::GameObject* cube = transform().find("Base/Cube")) {
        enable(cube->getComponent<eng::MeshRenderer>(), on);
        enable(cube->getComponent<eng::BoxCollider>(), on);
    }
    enable(gameObject().getComponent<eng::BoxCollider2D>(), on);
    RandomSpawn(index);
}

bool Obstacle::isOn() const {
    const auto* c = gameObject().getComponent<eng::BoxCollider2D>();
    return c != nullptr && c->enabled();
}

void Obstacle::RandomSpawn(int32_t listIndex) {
    eng::Vec3 place{0, 0, 0};
    if (const std::vector<eng::Vec2>* places = placesFor ? placesFor(listIndex) : nullptr) {
        // 0 up to 0.5 (a half goes to the even 0) takes the first place, above it the second
        int r = eng::roundHalfEvenToInt(engine().random().range(0.0f, 1.2f));
        if (!places->empty()) {
            // a shorter list than two places gives what it has
            const eng::Vec2 p =
                (*places)[static_cast<size_t>(std::min(r, static_cast<int>(places->size()) - 1))];
            place = {p.x, p.y, 0};
        }
    }
    transform().setPosition(place);
    if (onPlaced) {
        onPlaced(gameObject());
    }
}
