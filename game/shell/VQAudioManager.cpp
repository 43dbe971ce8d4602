/*
 * Plays the game's sound cues as one-shots through one audio source. Each public cue chooses a
 * clip and hands it to play, which stays silent until start has found the source. Move sounds are
 * drawn at random and clear-row sounds follow the streak.
 */
#include "game/shell/VQAudioManager.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/instance_slot.h"

void VQAudioManager::awake() {
    if (!eng::claimInstanceSlot(Instance, *this)) {
        return;
    }
}

void VQAudioManager::start() {
    audioSource = gameObject().getComponent<eng::AudioSource>();
}

void VQAudioManager::registerCalls(eng::CallTable& t) {
    t.add("PlayWinSound", &VQAudioManager::PlayWinSound);
    t.add("PlayLoseSound", &VQAudioManager::PlayLoseSound);
}

void VQAudioManager::play(const eng::ClipRef& clip) {
    if (eng::AudioSource* source = audioSource.get()) {
        source->PlayOneShot(clip);
    }
}

void VQAudioManager::PlayMoveSound() {
    if (movementAudioClips.empty()) {
        return;
    }
    // The result indexes the vector directly, so this relies on range leaving out its upper bound:
    // three clips need 0 to 2.
    int index = engine().random().range(0, static_cast<int>(movementAudioClips.size()));
    play(movementAudioClips[static_cast<size_t>(index)]);
}

void VQAudioManager::PlayClearRowSound(int32_t streak) {
    // Both tests must come before the subtractions below, which are unsigned and would wrap for a
    // streak of 0 or an empty list. With three clips, streak 2 gives index 1 and streak 5 gives
    // index 2.
    if (streak < 1 || clearRowAudioClips.empty()) {
        return;
    }
    // A streak of 1 plays the first clip; every streak beyond the list plays the last one.
    size_t index = std::min(static_cast<size_t>(streak) - 1, clearRowAudioClips.size() - 1);
    play(clearRowAudioClips[index]);
}

void VQAudioManager::PlayWinSound() {
    play(winClip);
}

void VQAudioManager::PlayLoseSound() {
    play(loseClip);
}

void VQAudioManager::PlayWaterFillSound() {
    play(waterFillClip);
}

void VQAudioManager::PlayDrowningSound() {
    play(drowningClip);
}
