#pragma once
// The sound bank of the progress framework: movement and clear-row variants and the single win,
// lose, water-fill and drowning clips, all played as one-shots on the source of its own object.

#include <cstdint>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/instance_slot.h"
#include "platform/ref.h"

namespace eng {
class AudioSource;
}

class VQAudioManager : public eng::ComponentOf<VQAudioManager> {
public:
    static inline eng::InstanceSlot<VQAudioManager> Instance;

    std::vector<eng::ClipRef> movementAudioClips;
    std::vector<eng::ClipRef> clearRowAudioClips; // one per streak step; later steps repeat the last
    eng::ClipRef waterFillClip;
    eng::ClipRef winClip;
    eng::ClipRef drowningClip;
    eng::ClipRef loseClip;
    eng::Ref<eng::AudioSource> audioSource; // found in the start step

    void awake() override;
    void start() override;
    void registerCalls(eng::CallTable& t) override;
    void visitRefs(eng::RefVisitor& v) override { v(audioSource); }

    void PlayMoveSound();
    void PlayClearRowSound(int32_t streak);
    void PlayWinSound();
    void PlayLoseSound();
    void PlayWaterFillSound();
    void PlayDrowningSound();

private:
    void play(const eng::ClipRef& clip);
};
