#include "platform/sdl/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng::sdl {

namespace {

constexpr double kTau = 6.283185307179586;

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

class Voice {
public:
    explicit Voice(const Note& n) : n_(n) {}
    double sample(double t, uint32_t& noise) {
        if (t < n_.start || t >= n_.start + n_.length) {
            return 0;
        }
        double local = t - n_.start;
        double k = local / n_.length;
        double freq = n_.from + (n_.to - n_.from) * k;
        phase_ += freq / rate_;
        phase_ -= std::floor(phase_);
        double v = 0;
        switch (n_.wave) {
        case Wave::Sine:
            v = std::sin(kTau * phase_);
            break;
        case Wave::Triangle:
            v = 4 * std::fabs(phase_ - 0.5) - 1;
            break;
        case Wave::Square:
            v = phase_ < 0.5 ? 0.6 : -0.6;
            break;
        case Wave::Noise:
            noise = noise * 1664525u + 1013904223u;
            v = static_cast<double>(noise >> 8) / static_cast<double>(1u << 24) * 2 - 1;
            break;
        }
        double attack = std::min(1.0, local / n_.attack);
        double release = std::min(1.0, (n_.length - local) / 0.004); // no click at the end
        return v * n_.gain * attack * release * std::exp(-n_.decay * local);
    }
    void setRate(double r) { rate_ = r; }

private:
    Note n_;
    double phase_ = 0;
    double rate_ = 44100;
};

std::vector<Note> notesOf(std::string_view name) {
    using W = Wave;
    // Pitches: C5 523, E5 659, G5 784, C6 1047, E6 1319, B5 988.
    if (name == "rotate") {
        return {{W::Triangle, 0, 0.07, 700, 520, 0.35, 0.002, 18}};
    }
    if (name == "pickup") {
        return {{W::Sine, 0, 0.08, 988, 988, 0.45, 0.002, 10},
                {W::Sine, 0.06, 0.14, 1319, 1319, 0.4, 0.002, 12}};
    }
    if (name == "grow") {
        return {{W::Triangle, 0, 0.18, 392, 784, 0.5, 0.004, 5}};
    }
    if (name == "merge") {
        return {{W::Sine, 0, 0.1, 523, 523, 0.4, 0.002, 8},
                {W::Sine, 0.07, 0.1, 659, 659, 0.4, 0.002, 8},
                {W::Sine, 0.14, 0.22, 784, 784, 0.45, 0.002, 6},
                {W::Triangle, 0.14, 0.22, 1568, 1568, 0.1, 0.002, 10}};
    }
    if (name == "crash") {
        return {{W::Noise, 0, 0.45, 0, 0, 0.55, 0.001, 7}, {W::Sine, 0, 0.35, 120, 40, 0.7, 0.001, 6}};
    }
    if (name == "pop") {
        return {{W::Sine, 0, 0.06, 620, 180, 0.6, 0.001, 20}};
    }
    if (name == "coin") {
        return {{W::Square, 0, 0.06, 988, 988, 0.3, 0.001, 4},
                {W::Square, 0.06, 0.22, 1319, 1319, 0.3, 0.001, 9}};
    }
    if (name == "win") {
        return {{W::Triangle, 0, 0.12, 523, 523, 0.45, 0.003, 4},
                {W::Triangle, 0.11, 0.12, 659, 659, 0.45, 0.003, 4},
                {W::Triangle, 0.22, 0.12, 784, 784, 0.45, 0.003, 4},
                {W::Triangle, 0.33, 0.45, 1047, 1047, 0.5, 0.003, 3},
                {W::Sine, 0.33, 0.45, 523, 523, 0.25, 0.003, 3}};
    }
    if (name == "lose") {
        return {{W::Triangle, 0, 0.16, 392, 392, 0.45, 0.004, 3},
                {W::Triangle, 0.15, 0.16, 349, 349, 0.45, 0.004, 3},
                {W::Triangle, 0.3, 0.16, 294, 294, 0.45, 0.004, 3},
                {W::Triangle, 0.45, 0.4, 247, 220, 0.5, 0.004, 3}};
    }
    if (name == "spawn") {
        return {{W::Sine, 0, 0.12, 300, 620, 0.45, 0.004, 8}};
    }
    if (name == "block-spawn") {
        return {{W::Sine, 0, 0.09, 520, 900, 0.3, 0.003, 12}};
    }
    if (name == "shift") {
        return {{W::Noise, 0, 0.22, 0, 0, 0.25, 0.03, 6}, {W::Sine, 0, 0.22, 200, 480, 0.3, 0.02, 5}};
    }
    if (name == "click") {
        return {{W::Square, 0, 0.025, 1500, 1200, 0.3, 0.001, 40}};
    }
    // a neutral blip for a cue without a sound of its own
    return {{W::Sine, 0, 0.08, 660, 660, 0.35, 0.003, 12}};
}

uint32_t seedOf(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    return h;
}

} // namespace

const std::vector<std::string_view>& knownCues() {
    static const std::vector<std::string_view> cues{"rotate", "pickup", "grow",       "merge", "crash",
                                                    "pop",    "coin",   "win",        "lose",  "spawn",
                                                    "shift",  "click",  "block-spawn"};
    return cues;
}

std::vector<float> synthesize(std::string_view name, int sampleRate) {
    std::vector<Note> notes = notesOf(name);
    double end = 0;
    for (const Note& n : notes) {
        end = std::max(end, n.start + n.length);
    }
    std::vector<Voice> voices;
    for (const Note& n : notes) {
        voices.emplace_back(n);
        voices.back().setRate(sampleRate);
    }
    const size_t count = static_cast<size_t>(std::ceil(end * sampleRate));
    std::vector<float> out(count);
    uint32_t noise = seedOf(name);
    double lowpass = 0;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        double v = 0;
        for (Voice& voice : voices) {
            v += voice.sample(t, noise);
        }
        lowpass += (v - lowpass) * 0.35; // takes the edge off square waves and noise
        out[i] = static_cast<float>(std::clamp(lowpass, -1.0, 1.0));
    }
    return out;
}

} // namespace eng::sdl
