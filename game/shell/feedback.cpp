/*
 * Forwards cues to the shared sound player and the haptics service, dropping a sound when there is
 * no player and a pulse when vibrations are off.
 */
#include "game/shell/feedback.h"

#include "game/shell/VQAudioPlayer.h"
#include "game/shell/VQSettings.h"
#include "platform/engine.h"

namespace feedback {

void playOneShot(const eng::ClipRef& clip) {
    if (Plinthar::VQAudioPlayer* player = Plinthar::VQAudioPlayer::Instance.get()) {
        player->PlaySound(clip);
    }
}

void pulse(eng::Engine& engine, eng::HapticType type) {
    if (Plinthar::VQSettings::VibrationsEnabled) {
        engine.services().haptics->pulse(type);
    }
}

} // namespace feedback
