#pragma once
// Sound through SDL2_mixer: every cue the game names plays as a one-shot at the volume the game
// asks for (its global volume times the source's own). The cues are synthesised when the device
// opens. Without an audio device the game runs silent, with one log line saying so.

#include <SDL2/SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace eng::sdl {

class SdlAudio : public AudioOut {
public:
    // `muted` keeps the output device closed: the game still asks for every sound, nothing plays.
    SdlAudio(LogSink& log, bool muted);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void playOneShot(const AudioClip& clip, float volume) override;
    // While the window is in the background nothing sounds; playing goes on where it was.
    void setPaused(bool paused);
    bool open() const { return open_; }

private:
    struct Cue {
        std::vector<Uint8> samples;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* chunkFor(std::string_view name);
    std::unique_ptr<Cue> make(std::string_view name);

    bool open_ = false;
    bool paused_ = false;
    int rate_ = 44100;
    int channels_ = 2;
    std::map<std::string, std::unique_ptr<Cue>, std::less<>> cues_;
    std::unique_ptr<Cue> blip_;
};

} // namespace eng::sdl
