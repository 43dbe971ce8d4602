#pragma once
// Audio sources. Every one-shot goes to the engine's sound output at the global volume times the
// source's own volume.

#include "platform/assets.h"
#include "platform/component.h"

namespace eng {

class AudioSource : public ComponentOf<AudioSource> {
public:
    float volume = 1.0f;
    // Plays the clip to its end, overlapping whatever else sounds; an empty clip plays nothing.
    void PlayOneShot(const ClipRef& clip);
};

} // namespace eng
