#include "platform/render.h"

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/engine.h"

namespace eng {

namespace {
// Every look name ever made, by id (0 is the empty key). Keys are made while scenes are built and
// while painters are registered, perhaps before main(), so the table is made on first use.
struct LookNames {
    std::mutex mutex;
    std::deque<std::string> names{""}; // a deque: a name's place never moves
    std::unordered_map<std::string_view, uint32_t> ids;
};
LookNames& lookNames() {
    static LookNames table;
    return table;
}
} // namespace

LookKey::LookKey(std::string_view name) {
    if (name.empty()) {
        return;
    }
    LookNames& t = lookNames();
    std::lock_guard lock(t.mutex);
    auto it = t.ids.find(name);
    if (it == t.ids.end()) {
        const std::string& kept = t.names.emplace_back(name);
        it = t.ids.emplace(kept, static_cast<uint32_t>(t.names.size() - 1)).first;
    }
    id_ = it->second;
}

const std::string& LookKey::name() const {
    LookNames& t = lookNames();
    std::lock_guard lock(t.mutex);
    return t.names[id_];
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
    float pixelsPerUnit = h / (2.0f * orthographicSize);
    Vec3 c = transform().position();
    return {w * 0.5f + (world.x - c.x) * pixelsPerUnit, h * 0.5f + (world.y - c.y) * pixelsPerUnit,
            c.z - world.z};
}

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
