#include "platform/sdl/sdl_audio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/assets.h"

namespace eng::sdl {

SdlAudio::SdlAudio(LogSink& log, bool muted) {
    if (muted) {
        log.log(LogLevel::Info, "Sound output muted (--mute)");
        return;
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.log(LogLevel::Warning, std::string("No audio device, playing silent: ") + SDL_GetError());
        return;
    }
    // signed 16-bit stereo, converted by SDL to whatever the device wants
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 512, nullptr, 0) != 0) {
        log.log(LogLevel::Warning, std::string("No audio device, playing silent: ") + Mix_GetError());
        return;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    rate_ = frequency;
    channels_ = channels;
    Mix_AllocateChannels(24);
    Mix_MasterVolume(MIX_MAX_VOLUME); // the effects' full gain, as a new game starts, whatever ran before
    open_ = true;
    blip_ = make(synthesize(blipRecipe(), rate_, 0));
}

SdlAudio::~SdlAudio() {
    if (synthesis_.joinable()) {
        stopSynthesis_ = true; // a game that ends at once waits for one sound, not all of them
        synthesis_.join();
    }
    if (!open_) {
        return;
    }
    Mix_HaltChannel(-1);
    for (auto& [name, cue] : cues_) {
        Mix_FreeChunk(cue->chunk); // nothing for a null chunk
    }
    Mix_FreeChunk(blip_->chunk);
    Mix_CloseAudio();
}

void SdlAudio::addSound(std::string_view name, const Recipe& recipe) {
    if (!open_) {
        cues_[std::string(name)] = std::make_unique<Cue>();
        return;
    }
    if (synthesis_.joinable()) {
        finishSounds(); // the thread reads the list that this one joins
    }
    cues_.try_emplace(std::string(name), std::make_unique<Cue>()); // silent until it is made
    pending_.push_back({std::string(name), recipe, noiseSeedOf(name), {}});
}

void SdlAudio::prepareSounds() {
    if (pending_.empty() || synthesis_.joinable()) {
        return;
    }
    synthesis_ = std::thread([sounds = &pending_, rate = rate_, stop = &stopSynthesis_] {
        for (Pending& p : *sounds) {
            if (*stop) {
                return;
            }
            p.mono = synthesize(p.recipe, rate, p.noiseSeed);
        }
    });
}

void SdlAudio::finishSounds() {
    if (synthesis_.joinable()) {
        synthesis_.join();
    } else {
        for (Pending& p : pending_) {
            p.mono = synthesize(p.recipe, rate_, p.noiseSeed);
        }
    }
    for (Pending& p : pending_) {
        std::unique_ptr<Cue>& cue = cues_[p.name];
        if (cue != nullptr && cue->chunk != nullptr) {
            // the old samples go: no channel may still be playing them
            for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) {
                if (Mix_GetChunk(ch) == cue->chunk) {
                    Mix_HaltChannel(ch);
                }
            }
            Mix_FreeChunk(cue->chunk);
        }
        cue = make(p.mono);
    }
    pending_.clear();
}

std::unique_ptr<SdlAudio::Cue> SdlAudio::make(const std::vector<float>& mono) {
    auto cue = std::make_unique<Cue>();
    cue->samples.resize(mono.size() * static_cast<size_t>(channels_) * sizeof(int16_t));
    auto* out = reinterpret_cast<int16_t*>(cue->samples.data());
    for (size_t i = 0; i < mono.size(); ++i) {
        auto s = static_cast<int16_t>(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32000.0f));
        for (int c = 0; c < channels_; ++c) {
            out[i * static_cast<size_t>(channels_) + static_cast<size_t>(c)] = s;
        }
    }
    cue->chunk = Mix_QuickLoad_RAW(cue->samples.data(), static_cast<Uint32>(cue->samples.size()));
    return cue;
}

Mix_Chunk* SdlAudio::chunkFor(std::string_view name) {
    auto it = cues_.find(name);
    // Only an unregistered name gets the blip; a registered cue without a chunk yields null, and
    // playOneShot then plays nothing.
    return it != cues_.end() ? it->second->chunk : blip_->chunk;
}

void SdlAudio::playOneShot(const AudioClip& clip, float volume) {
    if (!open_ || paused_ || !(volume > 0.001f)) {
        return;
    }
    if (!pending_.empty()) {
        finishSounds();
    }
    Mix_Chunk* chunk = chunkFor(clip.name);
    if (chunk == nullptr) {
        return;
    }
    // the volume is set on a free channel before it starts, so no sample plays at the wrong level
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        channel = Mix_GroupOldest(-1); // every channel busy: the oldest sound makes way
    }
    if (channel < 0) {
        return;
    }
    Mix_HaltChannel(channel);
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    Mix_PlayChannel(channel, chunk, 0);
}

void SdlAudio::setEffectsGain(float gain) {
    if (open_) {
        Mix_MasterVolume(static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }
}

void SdlAudio::setPaused(bool paused) {
    paused_ = paused;
    if (!open_) {
        return;
    }
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

} // namespace eng::sdl
