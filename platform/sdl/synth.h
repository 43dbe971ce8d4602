#pragma once
// The game's sound cues, made at start-up by a small synthesiser so that no sound file is needed:
// a few waveforms (sine, triangle, square, noise) with pitch sweeps and an attack/decay envelope.

#include <string_view>
#include <vector>

namespace eng::sdl {

// The cue names with a sound of their own; any other name gets a neutral blip.
const std::vector<std::string_view>& knownCues();

// Mono samples in -1 .. 1 at `sampleRate` for the cue `name`.
std::vector<float> synthesize(std::string_view name, int sampleRate);

} // namespace eng::sdl
