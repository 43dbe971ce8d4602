#pragma once
// Recording implementations of every service: each call becomes a trace event. Used by the headless
// face and the tests.

#include <string>

#include "platform/console_log.h"
#include "platform/services.h"
#include "platform/trace.h"

namespace eng {

class RecordingServices : public LogSink,
                          public AudioOut,
                          public HapticsOut,
                          public AnalyticsClient,
                          public AttributionTracker,
                          public UrlOpener,
                          public SceneObserver {
public:
    // Every log line goes into the trace, whatever its level; `console` shows some on standard error too.
    explicit RecordingServices(Trace& trace, ConsoleLog console = {}) : trace_(trace), console_(console) {}
    Services services() { return {this, this, this, this, this, this, this}; }

    void log(LogLevel level, std::string_view text) override;
    void playOneShot(const AudioClip& clip, float volume) override;
    void setEffectsGain(float gain) override;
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

    // The sound effects' gain last handed over (1 until then).
    float effectsGain() const { return effectsGain_; }

private:
    Trace& trace_;
    ConsoleLog console_;
    float effectsGain_ = 1.0f;
};

} // namespace eng
