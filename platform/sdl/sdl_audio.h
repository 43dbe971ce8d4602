#pragma once
// Sound through SDL2_mixer: every clip the game names plays as a one-shot at the volume the game
// asks for (its global volume times the source's own), and the mixer's master volume is the effects'
// gain the player set. The game registers a synthesiser recipe per clip name; a clip without one plays
// a neutral blip. Without an audio device the game runs silent, with one log line saying so.
//
// The samples are made on a thread of their own while the window starts (prepareSounds), the one
// thread besides the game's: it reads only its copies of the recipes and writes only their samples,
// and it is joined before the first sound plays, or before a sound is added or replaced.

#include <SDL2/SDL_mixer.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/sdl/synth.h"
#include "platform/services.h"

namespace eng::sdl {

class SdlAudio : public AudioOut {
public:
    // `muted` keeps the output device closed: the game still asks for every sound, nothing plays.
    SdlAudio(LogSink& log, bool muted);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // The sound of the clip `name` from now on (replacing any it had); its samples are made by
    // prepareSounds, or at the latest when a sound is next played.
    void addSound(std::string_view name, const Recipe& recipe);
    // Starts making the samples of the sounds added so far on the synthesis thread.
    void prepareSounds();
    // Whether the clip `name` has a sound of its own (registered while the device was closed too).
    bool hasSound(std::string_view name) const { return cues_.contains(name); }

    void playOneShot(const AudioClip& clip, float volume) override;
    // The mixer's master volume: every channel, those already playing too.
    void setEffectsGain(float gain) override;
    // While the window is in the background nothing sounds; playing goes on where it was.
    void setPaused(bool paused);
    bool open() const { return open_; }

private:
    struct Cue {
        std::vector<Uint8> samples;
        Mix_Chunk* chunk = nullptr;
    };
    // A sound added and not yet made: its recipe and, once synthesised, its mono samples.
    struct Pending {
        std::string name;
        Recipe recipe;
        uint32_t noiseSeed = 0;
        std::vector<float> mono;
    };
    Mix_Chunk* chunkFor(std::string_view name);
    std::unique_ptr<Cue> make(const std::vector<float>& mono);
    // Waits for the synthesis thread (or synthesises here when it was never started) and puts the
    // made sounds in place of the ones they replace.
    void finishSounds();

    std::vector<Pending> pending_; // the synthesis thread's alone while it runs
    std::thread synthesis_;
    std::atomic<bool> stopSynthesis_{false}; // set as the audio goes: the thread leaves the rest

    bool open_ = false;
    bool paused_ = false;
    int rate_ = 44100;
    int channels_ = 2;
    std::map<std::string, std::unique_ptr<Cue>, std::less<>> cues_; // no chunks while the device is closed
    std::unique_ptr<Cue> blip_;
};

} // namespace eng::sdl
