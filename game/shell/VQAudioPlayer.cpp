/*
 * Plays clips on the source found in awake, either at once through PlaySound or paced through
 * soundQueue. AddToQueue pushes onto the end of the queue and update takes from that same end.
 */
#include "game/shell/VQAudioPlayer.h"

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/instance_slot.h"

namespace Plinthar {

void VQAudioPlayer::awake() {
    if (!eng::claimInstanceSlot(Instance, *this)) {
        return;
    }
    audioSource = gameObject().getComponent<eng::AudioSource>();
}

void VQAudioPlayer::update() {
    if (soundQueue.empty()) {
        return;
    }
    // The frame that brings the counter to zero or below only counts, and the clip plays on the
    // next update. The counter stands still while the queue is empty.
    if (queueCounter > 0) {
        queueCounter -= engine().time().deltaTime;
        return;
    }
    queueCounter = queueDelay;
    PlayFromQueue();
}

void VQAudioPlayer::PlaySound(const eng::ClipRef& audioClip) {
    if (eng::AudioSource* source = audioSource.get()) {
        source->PlayOneShot(audioClip);
    }
}

void VQAudioPlayer::PlaySound(const std::vector<eng::ClipRef>& audioArray) {
    if (audioArray.empty()) {
        return;
    }
    int index = engine().random().range(0, static_cast<int>(audioArray.size()));
    PlaySound(audioArray[static_cast<size_t>(index)]);
}

void VQAudioPlayer::AddToQueue(const eng::ClipRef& audioClip) {
    soundQueue.push_back(audioClip);
}

void VQAudioPlayer::PlayFromQueue() {
    if (soundQueue.empty()) {
        return;
    }
    // Copied out first, because pop_back destroys the element that back() refers to.
    eng::ClipRef newest = soundQueue.back();
    soundQueue.pop_back();
    PlaySound(newest);
}

} // namespace Plinthar
