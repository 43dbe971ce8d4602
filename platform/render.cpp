/*
 * Converts points between the board and the screen through an orthographic camera, from the
 * engine's screen size at the time of the call. It also finds the main camera and turns look names
 * into interned ids and back.
 */
#include "platform/render.h"

#include "platform/engine.h"
#include "platform/names.h"

namespace eng {

LookKey::LookKey(std::string_view name) : id_(names::intern(name)) {}

const std::string& LookKey::name() const {
    return names::of(id_);
}

Camera* Camera::main(const Engine& e) {
    for (Camera* c : e.FindObjectsOfType<Camera>()) {
        if (c->gameObject().compareTag("MainCamera") && c->enabled()) {
            return c;
        }
    }
    return nullptr;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Engine& e = engine();
    float h = static_cast<float>(e.screenHeight());
    float w = static_cast<float>(e.screenWidth());
    // The visible height is twice orthographicSize, which must not be zero: 1000 pixels at size 10
    // give 50 pixels a unit.
    float pixelsPerUnit = h / (2.0f * orthographicSize);
    Vec3 c = transform().position();
    return {w * 0.5f + (world.x - c.x) * pixelsPerUnit, h * 0.5f + (world.y - c.y) * pixelsPerUnit,
            c.z - world.z};
}

// Undoes WorldToScreenPoint, z included: c.z minus the depth gives back the world z.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Engine& e = engine();
    float h = static_cast<float>(e.screenHeight());
    float w = static_cast<float>(e.screenWidth());
    float pixelsPerUnit = h / (2.0f * orthographicSize);
    Vec3 c = transform().position();
    return {c.x + (screen.x - w * 0.5f) / pixelsPerUnit, c.y + (screen.y - h * 0.5f) / pixelsPerUnit,
            c.z - screen.z};
}

} // namespace eng
