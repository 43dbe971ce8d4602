#pragma once
// The two ways the game gives feedback besides the picture: a one-shot sound on the shared sound
// player's audio source, and a haptic pulse, played only while vibrations are enabled. Every cue of
// the game goes through these.

#include "platform/assets.h"
#include "platform/services.h"

namespace eng {
class Engine;
}

namespace feedback {

// A one-shot of `clip` on the sound player; nothing when there is no sound player or no clip.
void playOneShot(const eng::ClipRef& clip);
// A haptic pulse of `type`, only while the vibration switch is on.
void pulse(eng::Engine& engine, eng::HapticType type);

} // namespace feedback
