#pragma once
// Animation controllers. The game only asks them for states, triggers, flags and numbers; the
// controller remembers what was asked, so the renderer can show a response and tests can read it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace eng {

struct AnimatorRequest {
    enum class Kind : uint8_t { Play, Trigger, Flag, Number } kind = Kind::Play;
    std::string name;
    float value = 0;     // flag (0/1), number, or the normalized time of a play (-1: from the start)
    double realTime = 0; // when it was asked
};

class Animator : public ComponentOf<Animator> {
public:
    float speed = 1.0f;

    void Play(std::string_view state);
    void Play(std::string_view state, int layer, float normalizedTime);
    void SetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;

    const std::string& currentState() const { return current_; }
    double currentStateSince() const { return currentSince_; } // real time of the last play
    // The latest requests, oldest first (a short history, not everything ever asked).
    const std::vector<AnimatorRequest>& recent() const { return recent_; }
    int playCount(std::string_view state) const;

private:
    void remember(AnimatorRequest r);
    void setValue(AnimatorRequest::Kind kind, std::string_view name, float value);
    std::string current_;
    double currentSince_ = -1;
    std::vector<AnimatorRequest> recent_;
    std::vector<std::pair<std::string, float>> values_; // flags and numbers by name
    std::vector<std::pair<std::string, int>> playCounts_;
};

// Plays `state` on the animator the reference names, when it is there (a part without one plays nothing).
inline void PlayState(const Ref<Animator>& animator, std::string_view state) {
    if (Animator* a = animator.get()) {
        a->Play(state);
    }
}

} // namespace eng
