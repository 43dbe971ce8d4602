#pragma once
// The game's analytics facade: one operation per event the game can record, each handed to the
// analytics client at once. The first copy lives for the whole run; later copies destroy themselves.

#include <string>

#include "platform/component.h"
#include "platform/instance_slot.h"
#include "platform/ref.h"

class EventManager : public eng::ComponentOf<EventManager> {
public:
    static inline eng::InstanceSlot<EventManager> _instance;

    void awake() override;

    // `level` is the level number as text ("7"): the progression name, or the suffix of a design name.
    void LogLevelStartEvent(const std::string& level);
    void LogLevelFinishEvent(const std::string& level);
    void LogLevelFailEvent(const std::string& level);
    void LogOnboardingFinishedEvent();
    void LogLevelSkipEvent(const std::string& level);
    void LogLevelPerfectEvent(const std::string& level);
    // Sends the skip event's name on purpose: it is a name the analytics side already receives.
    void LogLevelRestartEvent(const std::string& level);
    void LogSoundOnEvent();
    void LogSoundOffEvent();
    void LogVibrationOnEvent();
    void LogVibrationOffEvent();
};
