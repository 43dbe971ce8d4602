#pragma once
// The services of the window face, for real: the log on standard error and in a log file a run,
// sound through SDL2_mixer, haptic pulses as rumble on the first game controller (plugged in at any
// time), analytics events and the attribution tracker's steps written as JSON lines to a file a run
// (events.jsonl, kept and capped as the log is; no network), and web addresses opened with the
// desktop's browser, https only. All files live in the data folder.

#include <SDL2/SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/console_log.h"
#include "platform/recording.h"
#include "platform/sdl/library_log.h"
#include "platform/sdl/log_file.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/services.h"
#include "platform/trace.h"

namespace eng::sdl {

inline constexpr const char* kEventsFile = "events.jsonl";

// Audio goes to the mixer and, when mirrored, to the recording too.
class MirroredAudio : public AudioOut {
public:
    MirroredAudio(AudioOut& real, RecordingServices* mirror) : real_(real), mirror_(mirror) {}
    void playOneShot(const AudioClip& clip, float volume) override {
        real_.playOneShot(clip, volume);
        if (mirror_ != nullptr) {
            mirror_->playOneShot(clip, volume);
        }
    }
    void setEffectsGain(float gain) override {
        real_.setEffectsGain(gain);
        if (mirror_ != nullptr) {
            mirror_->setEffectsGain(gain);
        }
    }

private:
    AudioOut& real_;
    RecordingServices* mirror_;
};

class SdlServices : public LogSink,
                    public HapticsOut,
                    public AnalyticsClient,
                    public AttributionTracker,
                    public UrlOpener,
                    public SceneObserver {
public:
    // `mirror`, when given, also records every call (tests read it); `console` shows the log lines of
    // its level on standard error.
    SdlServices(const std::filesystem::path& dataDir, bool muteSound, RecordingServices* mirror = nullptr,
                ConsoleLog console = ConsoleLog::standard(false));
    ~SdlServices() override;
    SdlServices(const SdlServices&) = delete;
    SdlServices& operator=(const SdlServices&) = delete;

    Services services();
    SdlAudio& audio() { return *audio_; }
    // Game time and frame for the lines of the events file.
    void setClock(Trace::Clock clock) { events_.setClock(std::move(clock)); }
    // Controllers come and go; the window passes its events on.
    void handleEvent(const SDL_Event& e);
    bool hasController() const { return controller_ != nullptr; }

    void log(LogLevel level, std::string_view text) override;
    void pulse(HapticType type) override;
    void initialize() override;
    void progression(ProgressionStatus status, std::string_view name) override;
    void design(std::string_view eventName) override;
    void configure(std::string_view appToken, std::string_view environment, bool allowSuppressLog) override;
    void setLogLevel(std::string_view level) override;
    void setSendInBackground(bool on) override;
    void start() override;
    void open(std::string_view address) override;
    void sceneLoaded(std::string_view name) override;

private:
    void openFirstController();
    void record(std::string_view kind, TraceFields::Given fields);

    RecordingServices* mirror_;
    ConsoleLog console_;
    LogFile logFile_;
    RunFile eventsFile_;
    Trace events_;                 // formats the lines of the events file; holds none of them
    LibraryLog libraryLog_{*this}; // SDL's and ALSA's messages in this log, from before the sound opens
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<MirroredAudio> audioOut_;
    SDL_GameController* controller_ = nullptr;
    SDL_JoystickID controllerId_ = -1;
};

} // namespace eng::sdl
