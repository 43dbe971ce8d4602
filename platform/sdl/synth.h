#pragma once
// A small synthesiser for sound cues, so that no sound file is needed: a few waveforms (sine,
// triangle, square, noise) with pitch sweeps and an attack/decay envelope. The game brings the
// recipe of each of its cues; a clip without one gets the neutral blip.

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng::sdl {

enum class Wave { Sine, Triangle, Square, Noise };

// One voice: a waveform gliding from `from` to `to` Hz, starting at `start` seconds, lasting `length`,
// with a short attack and an exponential decay.
struct Note {
    Wave wave = Wave::Sine;
    double start = 0;
    double length = 0.1;
    double from = 440;
    double to = 440;
    double gain = 0.5;
    double attack = 0.005;
    double decay = 6; // higher fades faster
};
using Recipe = std::vector<Note>;

// The sound of a clip without a recipe of its own.
const Recipe& blipRecipe();

// The noise voices' starting point for the clip `name`, so that two noisy cues differ.
uint32_t noiseSeedOf(std::string_view name);

// Mono samples in -1 .. 1 at `sampleRate`.
std::vector<float> synthesize(const Recipe& recipe, int sampleRate, uint32_t noiseSeed);

} // namespace eng::sdl
