/*
 * Keeps a readable record of what game code asked of an animator; nothing here advances an
 * animation. Plays and triggers are recorded on each call, while flags and numbers pass through
 * one shared value list that drops a repeat of the current value. What gets through is stamped
 * with real time and joins a history of at most sixteen requests.
 */
#include "platform/animator.h"

#include <algorithm>
#include <ostream>

#include "platform/engine.h"
#include "platform/names.h"

namespace eng {

AnimKey::AnimKey(std::string_view name) : id_(names::intern(name)) {}

const std::string& AnimKey::name() const {
    return names::of(id_);
}

std::ostream& operator<<(std::ostream& out, const AnimKey& key) {
    return out << '"' << key.name() << '"';
}

namespace {
constexpr size_t kRecentRequests = 16;
}

void Animator::remember(AnimatorRequest r) {
    r.realTime = engine().time().realtimeSinceStartup;
    if (recent_.capacity() < kRecentRequests) {
        recent_.reserve(kRecentRequests); // once: the list is kept at this length
    }
    if (recent_.size() >= kRecentRequests) {
        // Dropping the front entry keeps the history oldest first and shifts the others down, so
        // an index or iterator into recent() does not outlast the next request.
        recent_.erase(recent_.begin());
    }
    recent_.push_back(r);
}

void Animator::Play(AnimKey state) {
    Play(state, -1, -1.0f);
}

void Animator::Play(AnimKey state, int /*layer*/, float normalizedTime) {
    current_ = state;
    currentSince_ = engine().time().realtimeSinceStartup;
    auto it =
        std::find_if(playCounts_.begin(), playCounts_.end(), [&](const auto& p) { return p.first == state; });
    if (it == playCounts_.end()) {
        playCounts_.emplace_back(state, 1);
    } else {
        ++it->second;
    }
    remember({AnimatorRequest::Kind::Play, state, normalizedTime, 0});
}

void Animator::SetTrigger(AnimKey name) {
    remember({AnimatorRequest::Kind::Trigger, name, 1, 0});
}

void Animator::SetBool(AnimKey name, bool value) {
    setValue(AnimatorRequest::Kind::Flag, name, value ? 1.0f : 0.0f);
}

void Animator::SetFloat(AnimKey name, float value) {
    setValue(AnimatorRequest::Kind::Number, name, value);
}

// A name's first value is remembered even when it is 0, although GetFloat already answers 0 for a
// name never set. Flags and numbers share the entry: after SetFloat(name, 1), SetBool(name, true)
// changes nothing and leaves no request.
void Animator::setValue(AnimatorRequest::Kind kind, AnimKey name, float value) {
    auto it = std::find_if(values_.begin(), values_.end(), [&](const auto& p) { return p.first == name; });
    if (it == values_.end()) {
        values_.emplace_back(name, value);
    } else if (it->second == value) {
        return; // set every frame to what it already is (a walker's speed): nothing new to remember
    } else {
        it->second = value;
    }
    remember({kind, name, value, 0});
}

bool Animator::GetBool(AnimKey name) const {
    return GetFloat(name) != 0.0f;
}

float Animator::GetFloat(AnimKey name) const {
    auto it = std::find_if(values_.begin(), values_.end(), [&](const auto& p) { return p.first == name; });
    return it == values_.end() ? 0.0f : it->second;
}

int Animator::playCount(AnimKey state) const {
    auto it =
        std::find_if(playCounts_.begin(), playCounts_.end(), [&](const auto& p) { return p.first == state; });
    return it == playCounts_.end() ? 0 : it->second;
}

} // namespace eng
