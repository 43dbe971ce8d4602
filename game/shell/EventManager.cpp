/*
 * Turns game moments into analytics calls. Level start, finish and fail go out as progression
 * events named by the level text; the rest go out as design events with a fixed name or one ending
 * in the level text. Each method fetches the client through the engine's services when it is
 * called and keeps nothing itself, so awake's initialisation is the one step that has to come
 * first.
 */
#include "game/shell/EventManager.h"

#include "platform/engine.h"
#include "platform/instance_slot.h"

namespace {
eng::AnalyticsClient& client(const EventManager& m) {
    // The pointer is dereferenced unchecked, so the analytics service must exist before a copy
    // awakes or logs.
    return *m.engine().services().analytics;
}
} // namespace

void EventManager::awake() {
    // Every copy initialises the client, also one that is about to go.
    client(*this).initialize();
    if (eng::claimInstanceSlot(_instance, *this)) {
        engine().DontDestroyOnLoad(gameObject());
    }
}

void EventManager::LogLevelStartEvent(const std::string& level) {
    client(*this).progression(eng::ProgressionStatus::Start, level);
}

void EventManager::LogLevelFinishEvent(const std::string& level) {
    client(*this).progression(eng::ProgressionStatus::Complete, level);
}

void EventManager::LogLevelFailEvent(const std::string& level) {
    client(*this).progression(eng::ProgressionStatus::Fail, level);
}

void EventManager::LogOnboardingFinishedEvent() {
    client(*this).design("Onboarding_Finished");
}

void EventManager::LogLevelSkipEvent(const std::string& level) {
    // Level "7" is sent as "Level_Skipped:7".
    client(*this).design("Level_Skipped:" + level);
}

void EventManager::LogLevelPerfectEvent(const std::string& level) {
    client(*this).design("PerfectLevel:" + level);
}

void EventManager::LogLevelRestartEvent(const std::string& level) {
    client(*this).design("Level_Skipped:" + level);
}

void EventManager::LogSoundOnEvent() {
    client(*this).design("Sound_On");
}

void EventManager::LogSoundOffEvent() {
    client(*this).design("Sound_Off");
}

void EventManager::LogVibrationOnEvent() {
    client(*this).design("Vibration_On");
}

void EventManager::LogVibrationOffEvent() {
    client(*this).design("Vibration_Off");
}
