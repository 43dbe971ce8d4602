#pragma once
// Animation controllers. The game only asks them for states, triggers, flags and numbers; the
// controller remembers what was asked, so the renderer can show a response and tests can read it.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace eng {

// A name an animation controller knows: a state it plays, a trigger, a flag or a number. The engine
// knows none of them: the game names its own once, and the window face keys its responses by them.
// Names are interned, as look keys are, so a key is a small number to compare; the empty key is no
// name at all.
class AnimKey {
public:
    AnimKey() = default;
    explicit AnimKey(std::string_view name);
    uint32_t id() const { return id_; }
    bool empty() const { return id_ == 0; }
    const std::string& name() const; // for messages and the log; "" for the empty key
    bool operator==(const AnimKey&) const = default;

private:
    uint32_t id_ = 0;
};
std::ostream& operator<<(std::ostream& out, const AnimKey& key); // its name, for test messages

struct AnimatorRequest {
    enum class Kind : uint8_t { Play, Trigger, Flag, Number } kind = Kind::Play;
    AnimKey name;
    float value = 0;     // flag (0/1), number, or the normalized time of a play (-1: from the start)
    double realTime = 0; // when it was asked
};

class Animator : public ComponentOf<Animator> {
public:
    float speed = 1.0f;

    void Play(AnimKey state);
    void Play(AnimKey state, int layer, float normalizedTime);
    void SetTrigger(AnimKey name);
    void SetBool(AnimKey name, bool value);
    void SetFloat(AnimKey name, float value);
    bool GetBool(AnimKey name) const;
    float GetFloat(AnimKey name) const;

    AnimKey currentState() const { return current_; }
    double currentStateSince() const { return currentSince_; } // real time of the last play
    // The latest requests, oldest first (a short history, not everything ever asked).
    const std::vector<AnimatorRequest>& recent() const { return recent_; }
    int playCount(AnimKey state) const;

private:
    void remember(AnimatorRequest r);
    void setValue(AnimatorRequest::Kind kind, AnimKey name, float value);
    AnimKey current_;
    double currentSince_ = -1;
    std::vector<AnimatorRequest> recent_;
    std::vector<std::pair<AnimKey, float>> values_; // flags and numbers by name
    std::vector<std::pair<AnimKey, int>> playCounts_;
};

// Plays `state` on the animator the reference names, when it is there (a part without one plays nothing).
inline void PlayState(const Ref<Animator>& animator, AnimKey state) {
    if (Animator* a = animator.get()) {
        a->Play(state);
    }
}

} // namespace eng
