/*
 * Each one-shot passes straight to the sound output; the source keeps no playing state.
 */
#include "platform/audio.h"

#include "platform/engine.h"

namespace eng {

void AudioSource::PlayOneShot(const ClipRef& clip) {
    if (!clip) {
        return;
    }
    Engine& e = engine();
    e.services().audio->playOneShot(*clip, e.audioVolume() * volume);
}

} // namespace eng
