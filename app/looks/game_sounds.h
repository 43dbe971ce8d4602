#pragma once
// The game's sound cues: a synthesiser recipe for each clip name the scene hands out ("win",
// "crash", "block-spawn", ...), registered with the window's audio.

#include <string_view>
#include <vector>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/synth.h"

namespace app::looks {

struct GameSound {
    std::string_view clip;
    eng::sdl::Recipe recipe;
};
const std::vector<GameSound>& gameSounds();

// Gives the audio the sound of every clip in gameSounds().
void registerGameSounds(eng::sdl::SdlAudio& audio);

} // namespace app::looks
