/*
 * Turns a recipe of notes into mono samples. Each note becomes a voice that keeps its own phase;
 * for each sample the voices are summed, smoothed by a low-pass filter and clamped. The noise
 * state is shared by the voices, so the same recipe, rate and seed give the same sound.
 */
#include "platform/sdl/synth.h"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

namespace {

constexpr double kTau = 6.283185307179586;

class Voice {
public:
    Voice(const Note& n, double rate) : n_(n), rate_(rate) {}
    double sample(double t, uint32_t& noise) {
        if (t < n_.start || t >= n_.start + n_.length) {
            return 0;
        }
        double local = t - n_.start;
        double k = local / n_.length;
        double freq = n_.from + (n_.to - n_.from) * k;
        // Phase counts cycles and is built up sample by sample, so a sweep stays smooth. Samples
        // must therefore be asked for once each, in time order.
        phase_ += freq / rate_;
        phase_ -= std::floor(phase_);
        double v = 0;
        switch (n_.wave) {
        case Wave::Sine:
            v = std::sin(kTau * phase_);
            break;
        case Wave::Triangle:
            // Runs from 1 at phase 0 through 0 at 0.25 to -1 at 0.5, and back.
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

private:
    Note n_;
    double rate_;
    double phase_ = 0;
};

} // namespace

const Recipe& blipRecipe() {
    static const Recipe blip{{Wave::Sine, 0, 0.08, 660, 660, 0.35, 0.003, 12}};
    return blip;
}

// FNV-1a hash, which gives a name the same seed on every run, unlike what std::hash promises.
uint32_t noiseSeedOf(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    return h;
}

std::vector<float> synthesize(const Recipe& recipe, int sampleRate, uint32_t noiseSeed) {
    // The sound lasts until the latest note ends; an empty recipe gives no samples.
    double end = 0;
    std::vector<Voice> voices;
    for (const Note& n : recipe) {
        end = std::max(end, n.start + n.length);
        voices.emplace_back(n, sampleRate);
    }
    const size_t count = static_cast<size_t>(std::ceil(end * sampleRate));
    std::vector<float> out(count);
    uint32_t noise = noiseSeed;
    double lowpass = 0;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        double v = 0;
        for (Voice& voice : voices) {
            v += voice.sample(t, noise);
        }
        // Moves 35 % of the way to the new value: a jump from 0 to 1 gives 0.35, then 0.5775.
        lowpass += (v - lowpass) * 0.35; // takes the edge off square waves and noise
        out[i] = static_cast<float>(std::clamp(lowpass, -1.0, 1.0));
    }
    return out;
}

} // namespace eng::sdl
