// Small engine components: audio sources, animation controllers, interface widgets, look keys, the
// camera and the navigation agent.
#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/nav.h"
#include "platform/numbers.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace eng {

void AudioSource::PlayOneShot(const ClipRef& clip) {
    if (!clip) {
        return;
    }
    Engine& e = engine();
    // The source's own volume scales the global one, so 0.5 under a global 0.8 plays at 0.4.
    e.services().audio->playOneShot(*clip, e.audioVolume() * volume);
}

// ---------------------------------------------------------------- animator

namespace {
constexpr size_t kRecentRequests = 16;
}

// Stamps the request with real time, so callers leave that field unset. The list holds at most 16
// requests, oldest first: a seventeenth pushes out the one at the front.
void Animator::remember(AnimatorRequest r) {
    r.realTime = engine().time().realtimeSinceStartup;
    if (recent_.size() >= kRecentRequests) {
        recent_.erase(recent_.begin());
    }
    recent_.push_back(std::move(r));
}

void Animator::Play(std::string_view state) {
    Play(state, -1, -1.0f);
}

void Animator::Play(std::string_view state, int /*layer*/, float normalizedTime) {
    // Playing the current state again skips only this string copy; its start time, its count and
    // the remembered request are still renewed.
    if (current_ != state) {
        current_ = std::string(state);
    }
    currentSince_ = engine().time().realtimeSinceStartup;
    auto it =
        std::find_if(playCounts_.begin(), playCounts_.end(), [&](const auto& p) { return p.first == state; });
    if (it == playCounts_.end()) {
        playCounts_.emplace_back(std::string(state), 1);
    } else {
        ++it->second;
    }
    remember({AnimatorRequest::Kind::Play, std::string(state), normalizedTime, 0});
}

void Animator::SetTrigger(std::string_view name) {
    // A trigger goes only into the recent requests, not into values_, so GetBool and GetFloat
    // don't see it.
    remember({AnimatorRequest::Kind::Trigger, std::string(name), 1, 0});
}

void Animator::SetBool(std::string_view name, bool value) {
    setValue(AnimatorRequest::Kind::Flag, name, value ? 1.0f : 0.0f);
}

void Animator::SetFloat(std::string_view name, float value) {
    setValue(AnimatorRequest::Kind::Number, name, value);
}

// Flags and numbers share one list keyed by name alone, so SetFloat of 2 makes GetBool of that
// name true. The first set of a name is remembered even when the value is 0, which is also what an
// unset name reads as.
void Animator::setValue(AnimatorRequest::Kind kind, std::string_view name, float value) {
    auto it = std::find_if(values_.begin(), values_.end(), [&](const auto& p) { return p.first == name; });
    if (it == values_.end()) {
        values_.emplace_back(std::string(name), value);
    } else if (it->second == value) {
        return; // set every frame to what it already is (a walker's speed): nothing new to remember
    } else {
        it->second = value;
    }
    remember({kind, std::string(name), value, 0});
}

bool Animator::GetBool(std::string_view name) const {
    return GetFloat(name) != 0.0f;
}

float Animator::GetFloat(std::string_view name) const {
    auto it = std::find_if(values_.begin(), values_.end(), [&](const auto& p) { return p.first == name; });
    return it == values_.end() ? 0.0f : it->second;
}

int Animator::playCount(std::string_view state) const {
    auto it =
        std::find_if(playCounts_.begin(), playCounts_.end(), [&](const auto& p) { return p.first == state; });
    return it == playCounts_.end() ? 0 : it->second;
}

// ---------------------------------------------------------------- interface

void Button::Click() {
    if (!interactable) {
        return;
    }
    // Growing onClick during the loop could invalidate its iterators, so the loop runs over a copy
    // and a listener added now is first called on the next click.
    auto listeners = onClick; // a listener may add another
    for (auto& f : listeners) {
        f();
    }
}

void Slider::setValue(float v) {
    // std::clamp needs its lower bound first, so the two ends are ordered here and a slider
    // running from 1 down to 0 works too.
    float c = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) {
        // For example, 2.5 becomes 2 and 3.5 becomes 4.
        c = static_cast<float>(roundHalfEven(c)); // the engine's rule: halves to even
    }
    // Listeners hear only real changes, so one that sets the same value again ends here instead of
    // recursing.
    if (c == value_) {
        return;
    }
    value_ = c;
    auto listeners = onValueChanged;
    for (auto& f : listeners) {
        f(c);
    }
}

// A whole-number slider whose ends are 1 apart, in either direction, has just two positions.
bool isSwitch(const Slider& s) {
    return s.wholeNumbers && std::fabs(s.maxValue - s.minValue) == 1.0f;
}

// ---------------------------------------------------------------- look keys

namespace {
// Every look name ever made, by id (0 is the empty key). Keys are made while scenes are built and
// while painters are registered, perhaps before main(), so the table is made on first use.
struct LookNames {
    std::mutex mutex;
    std::deque<std::string> names{""}; // a deque: a name's place never moves
    // The keys are views into the strings in names, so they stay valid only while those strings
    // are neither moved nor changed.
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
        // The map key must view the kept string, since the caller's text may be gone after this
        // call. The id is the string's index in names, so the first name added gets 1.
        const std::string& kept = t.names.emplace_back(name);
        it = t.ids.emplace(kept, static_cast<uint32_t>(t.names.size() - 1)).first;
    }
    id_ = it->second;
}

const std::string& LookKey::name() const {
    LookNames& t = lookNames();
    std::lock_guard lock(t.mutex);
    // The reference outlives the lock, which holds because names are only ever appended and a
    // deque's append leaves existing elements in place.
    return t.names[id_];
}

// ---------------------------------------------------------------- camera

Camera* Camera::main(const Engine& e) {
    // The search also returns disabled cameras, hence the enabled check; among several matches the
    // earliest created wins.
    for (Camera* c : e.FindObjectsOfType<Camera>()) {
        if (c->gameObject().compareTag("MainCamera") && c->enabled()) {
            return c;
        }
    }
    return nullptr;
}

// orthographicSize is half the visible height in world units. With a 1080 by 1920 screen and size
// 5, a unit is 192 pixels, so a point one unit right of the camera lands at x 732. The z returned
// is the camera's z minus the point's.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Engine& e = engine();
    float h = static_cast<float>(e.screenHeight());
    float w = static_cast<float>(e.screenWidth());
    float pixelsPerUnit = h / (2.0f * orthographicSize);
    Vec3 c = transform().position();
    return {w * 0.5f + (world.x - c.x) * pixelsPerUnit, h * 0.5f + (world.y - c.y) * pixelsPerUnit,
            c.z - world.z};
}

// Inverts WorldToScreenPoint with the same scale: x 732 in that example gives one unit right of
// the camera, and screen.z is taken as the distance below the camera's z.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Engine& e = engine();
    float h = static_cast<float>(e.screenHeight());
    float w = static_cast<float>(e.screenWidth());
    float pixelsPerUnit = h / (2.0f * orthographicSize);
    Vec3 c = transform().position();
    return {c.x + (screen.x - w * 0.5f) / pixelsPerUnit, c.y + (screen.y - h * 0.5f) / pixelsPerUnit,
            c.z - screen.z};
}

// ---------------------------------------------------------------- navigation

void NavAgent::update() {
    // Cleared first, so every early return below leaves the agent reading as standing still.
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
    // A zero time scale gives a dt of 0, which would otherwise divide by zero below; an agent that
    // did not move also keeps its rotation.
    if (dt <= 0 || to == from) {
        return;
    }
    velocity_ = (to - from) / dt;
    transform().setPosition(to);
    if (updateRotation) {
        // Zero degrees faces along positive x, so moving straight up turns the agent to 90.
        transform().setEulerAngles({0, 0, std::atan2(velocity_.y, velocity_.x) * kRadToDeg});
    }
}

} // namespace eng
