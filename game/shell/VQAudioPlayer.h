#pragma once
// The game's sound player: every cue plays as a one-shot on its one audio source. It also offers a
// random pick from several clips and a paced stack of queued clips.

#include <vector>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/instance_slot.h"
#include "platform/ref.h"

namespace eng {
class AudioSource;
}

namespace Plinthar {

class VQAudioPlayer : public eng::ComponentOf<VQAudioPlayer> {
public:
    static inline eng::InstanceSlot<VQAudioPlayer> Instance;

    eng::Ref<eng::AudioSource> audioSource; // the source on this object, found on waking
    std::vector<eng::ClipRef> soundQueue;   // played newest first, one per queueDelay at most
    float queueDelay = 0.05f;               // seconds between two queued clips
    float queueCounter = 0;                 // seconds left before the next queued clip may play

    void awake() override;
    void update() override;
    void visitRefs(eng::RefVisitor& v) override { v(audioSource); }

    void PlaySound(const eng::ClipRef& audioClip);
    // One clip of the array, picked at random; an empty array plays nothing.
    void PlaySound(const std::vector<eng::ClipRef>& audioArray);
    void AddToQueue(const eng::ClipRef& audioClip);
    // Plays and removes the clip queued last; an empty queue plays nothing.
    void PlayFromQueue();
};

} // namespace Plinthar
