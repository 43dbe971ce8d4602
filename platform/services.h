#pragma once
// The outside services the game reaches: console log, sound output, haptic pulses, the analytics
// client, the install-attribution tracker and opening a web address. Each is an interface; the
// recording implementations (recording.h) serve tests and the headless trace, the windowed face
// brings real ones.

#include <string>
#include <string_view>

namespace eng {

struct AudioClip;

enum class HapticType { LightImpact, MediumImpact, HeavyImpact, SoftImpact, Success, Failure };
const char* hapticName(HapticType t);

enum class ProgressionStatus { Start, Complete, Fail };
const char* progressionName(ProgressionStatus s);

// How much a log line matters. Standard error and the log file keep the lines at or above their own
// threshold; the headless trace keeps every line.
enum class LogLevel { Debug, Info, Warning, Error };
const char* logLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void log(LogLevel level, std::string_view text) = 0;
};

class AudioOut {
public:
    virtual ~AudioOut() = default;
    // A one-shot of the clip at the given volume (global volume times the source's own).
    virtual void playOneShot(const AudioClip& clip, float volume) = 0;
    // The sound effects' gain, 0 to 1, from the player's volume slider: applied as the sounds are
    // mixed, on top of each one-shot's volume, to those already sounding too.
    virtual void setEffectsGain(float gain) = 0;
};

class HapticsOut {
public:
    virtual ~HapticsOut() = default;
    virtual void pulse(HapticType type) = 0;
};

class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;
    virtual void initialize() = 0;
    virtual void progression(ProgressionStatus status, std::string_view name) = 0;
    virtual void design(std::string_view eventName) = 0;
};

// Steps of the attribution tracker's start-up; the token is handed over but never recorded.
class AttributionTracker {
public:
    virtual ~AttributionTracker() = default;
    virtual void configure(std::string_view appToken, std::string_view environment,
                           bool allowSuppressLog) = 0;
    virtual void setLogLevel(std::string_view level) = 0;
    virtual void setSendInBackground(bool on) = 0;
    virtual void start() = 0;
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(std::string_view address) = 0;
};

class SceneObserver {
public:
    virtual ~SceneObserver() = default;
    virtual void sceneLoaded(std::string_view name) = 0; // a load taking effect
};

// The set of services an engine runs with. Pointers, owned elsewhere; none may be null.
struct Services {
    LogSink* log = nullptr;
    AudioOut* audio = nullptr;
    HapticsOut* haptics = nullptr;
    AnalyticsClient* analytics = nullptr;
    AttributionTracker* attribution = nullptr;
    UrlOpener* url = nullptr;
    SceneObserver* scenes = nullptr;
};

} // namespace eng
