#include "platform/animator.h"

#include <algorithm>
#include <string>

#include "platform/engine.h"

namespace eng {

namespace {
constexpr size_t kRecentRequests = 16;
}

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
    remember({AnimatorRequest::Kind::Trigger, std::string(name), 1, 0});
}

void Animator::SetBool(std::string_view name, bool value) {
    setValue(AnimatorRequest::Kind::Flag, name, value ? 1.0f : 0.0f);
}

void Animator::SetFloat(std::string_view name, float value) {
    setValue(AnimatorRequest::Kind::Number, name, value);
}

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

} // namespace eng
