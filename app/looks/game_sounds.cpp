/*
 * Holds the sound cues as a table of short synthesised notes and hands them to the window's audio
 * under their clip names. The table is built on first use and stays unchanged; registration walks
 * it once during the window's set-up, before the game is created, so the clips are known by the
 * time the scene can ask for one.
 */
#include "app/looks/game_sounds.h"

namespace app::looks {

// After the wave, a note gives its start and length in seconds, then the pitch it begins and ends
// on; equal pitches hold the note, different ones slide it. Notes of one clip may overlap: in
// "pickup" the second starts at 0.06 s while the first lasts until 0.08 s, and the clip ends at
// 0.2 s. Clip names are views, so they must point at text that outlives the table, as the literals
// here do.
const std::vector<GameSound>& gameSounds() {
    using W = eng::sdl::Wave;
    // Pitches: C5 523, E5 659, G5 784, C6 1047, E6 1319, B5 988.
    static const std::vector<GameSound> sounds{
        {"rotate", {{W::Triangle, 0, 0.07, 700, 520, 0.35, 0.002, 18}}},
        {"pickup",
         {{W::Sine, 0, 0.08, 988, 988, 0.45, 0.002, 10}, {W::Sine, 0.06, 0.14, 1319, 1319, 0.4, 0.002, 12}}},
        {"grow", {{W::Triangle, 0, 0.18, 392, 784, 0.5, 0.004, 5}}},
        {"merge",
         {{W::Sine, 0, 0.1, 523, 523, 0.4, 0.002, 8},
          {W::Sine, 0.07, 0.1, 659, 659, 0.4, 0.002, 8},
          {W::Sine, 0.14, 0.22, 784, 784, 0.45, 0.002, 6},
          {W::Triangle, 0.14, 0.22, 1568, 1568, 0.1, 0.002, 10}}},
        {"crash", {{W::Noise, 0, 0.45, 0, 0, 0.55, 0.001, 7}, {W::Sine, 0, 0.35, 120, 40, 0.7, 0.001, 6}}},
        {"pop", {{W::Sine, 0, 0.06, 620, 180, 0.6, 0.001, 20}}},
        {"coin",
         {{W::Square, 0, 0.06, 988, 988, 0.3, 0.001, 4}, {W::Square, 0.06, 0.22, 1319, 1319, 0.3, 0.001, 9}}},
        {"win",
         {{W::Triangle, 0, 0.12, 523, 523, 0.45, 0.003, 4},
          {W::Triangle, 0.11, 0.12, 659, 659, 0.45, 0.003, 4},
          {W::Triangle, 0.22, 0.12, 784, 784, 0.45, 0.003, 4},
          {W::Triangle, 0.33, 0.45, 1047, 1047, 0.5, 0.003, 3},
          {W::Sine, 0.33, 0.45, 523, 523, 0.25, 0.003, 3}}},
        {"lose",
         {{W::Triangle, 0, 0.16, 392, 392, 0.45, 0.004, 3},
          {W::Triangle, 0.15, 0.16, 349, 349, 0.45, 0.004, 3},
          {W::Triangle, 0.3, 0.16, 294, 294, 0.45, 0.004, 3},
          {W::Triangle, 0.45, 0.4, 247, 220, 0.5, 0.004, 3}}},
        {"spawn", {{W::Sine, 0, 0.12, 300, 620, 0.45, 0.004, 8}}},
        {"block-spawn", {{W::Sine, 0, 0.09, 520, 900, 0.3, 0.003, 12}}},
        {"shift", {{W::Noise, 0, 0.22, 0, 0, 0.25, 0.03, 6}, {W::Sine, 0, 0.22, 200, 480, 0.3, 0.02, 5}}},
        // the payout of a win: a bright two-note chime that climbs a step with every win in a row
        {"clear-row-1",
         {{W::Sine, 0, 0.12, 784, 784, 0.4, 0.002, 7}, {W::Sine, 0.08, 0.3, 1047, 1047, 0.4, 0.002, 5}}},
        {"clear-row-2",
         {{W::Sine, 0, 0.12, 880, 880, 0.4, 0.002, 7}, {W::Sine, 0.08, 0.3, 1175, 1175, 0.4, 0.002, 5}}},
        {"clear-row-3",
         {{W::Sine, 0, 0.12, 988, 988, 0.4, 0.002, 7}, {W::Sine, 0.08, 0.3, 1319, 1319, 0.4, 0.002, 5}}},
        {"clear-row-4",
         {{W::Sine, 0, 0.12, 1047, 1047, 0.4, 0.002, 7}, {W::Sine, 0.08, 0.3, 1397, 1397, 0.4, 0.002, 5}}},
        {"clear-row-5",
         {{W::Sine, 0, 0.12, 1175, 1175, 0.4, 0.002, 7},
          {W::Sine, 0.08, 0.3, 1568, 1568, 0.4, 0.002, 5},
          {W::Triangle, 0.16, 0.3, 2093, 2093, 0.12, 0.002, 6}}},
        // a coin reaching the counter: a short, soft tick, three pitches so that a batch does not drone
        {"collect-1", {{W::Triangle, 0, 0.05, 1760, 1760, 0.22, 0.001, 30}}},
        {"collect-2", {{W::Triangle, 0, 0.05, 1976, 1976, 0.22, 0.001, 30}}},
        {"collect-3", {{W::Triangle, 0, 0.05, 2217, 2217, 0.22, 0.001, 30}}},
    };
    return sounds;
}

void registerGameSounds(eng::sdl::SdlAudio& audio) {
    // The name is the only link between a cue and its sound, so renaming a clip here means
    // renaming it where the scene plays it.
    for (const GameSound& s : gameSounds()) {
        audio.addSound(s.clip, s.recipe);
    }
}

} // namespace app::looks
