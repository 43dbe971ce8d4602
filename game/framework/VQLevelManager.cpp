/*
 * Runs the visible side of a level: the progress bar, the win and loss screens, the coin payout
 * and the move to the next scene load. Callers set a target through UpdateProgressBar, and update
 * eases the shown value towards it while isGameRunning holds. Win and Lose are timed routines that
 * stop this easing, show their screen, start the bar's closing clip and schedule the reload by
 * name. Level and index travel between loads through the preferences, which awake reads and
 * NextLevel writes. Scene objects that are absent are logged and skipped, so the rest of a step
 * still runs.
 */
#include "game/framework/VQLevelManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>

#include "game/framework/VQResource.h"
#include "game/scene/anim_states.h"
#include "game/shell/PlayerOptions.h"
#include "game/shell/VQAudioManager.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/interface.h"
#include "platform/render.h"

namespace Plinthar {

namespace {

constexpr const char* kNoBar = "VQLevelManager: no progress bar; the bar is left out";
constexpr const char* kNoWinEffect = "VQLevelManager: no win effect; it is left out";
constexpr const char* kNoWinScreen = "VQLevelManager: no win screen; it is left out";
constexpr const char* kNoLoseScreen = "VQLevelManager: no loss screen; it is left out";
constexpr const char* kNoSound = "VQLevelManager: no VQAudioManager; the sound is left out";

// Stays at the largest int instead of overflowing, which would be undefined for a signed number.
int32_t plusOne(int32_t v) {
    return v < std::numeric_limits<int32_t>::max() ? v + 1 : v;
}

} // namespace

// Returns `there` unchanged, so it can stand inside a condition. Each kind of missing thing has
// its own bit in said_, which keeps a check made every frame, such as the one in bar(), from
// filling the log. The shift needs every Missing value to stay below 32.
bool VQLevelManager::present(bool there, Missing what, const char* line) {
    const uint32_t bit = 1u << static_cast<uint32_t>(what);
    if (!there && (said_ & bit) == 0) {
        said_ |= bit;
        engine().Log(line, eng::LogLevel::Warning);
    }
    return there;
}

eng::Animator* VQLevelManager::bar() {
    eng::Animator* a = progressBar.get();
    return present(a != nullptr, Missing::Bar, kNoBar) ? a : nullptr;
}

void VQLevelManager::show(const eng::ObjectRef& o, bool on, Missing what, const char* line) {
    if (present(static_cast<bool>(o), what, line)) {
        o->setActive(on);
    }
}

void VQLevelManager::awake() {
    // Every counter of the load pays into the coin counter of the manager in the slot, asked as
    // it pays.
    for (VQResource* counter : engine().FindObjectsOfType<VQResource>()) {
        counter->payeeOf = [] {
            VQLevelManager* manager = Instance.get();
            return manager != nullptr ? manager->coinResource.get() : nullptr;
        };
    }
    // Only the manager that gets the slot touches the screens and the bar, so a duplicate does not
    // hide or reset what the first one shows.
    if (eng::claimInstanceSlot(Instance, *this)) {
        show(winEffect, false, Missing::WinEffect, kNoWinEffect);
        show(winCanvas, false, Missing::WinScreen, kNoWinScreen);
        show(loseCanvas, false, Missing::LoseScreen, kNoLoseScreen);
        UpdateProgressBar(1.0f);
    }
    // a second manager still reads the stored progress before its object goes
    levelIndex = engine().prefs().GetInt(playerPrefs_LevelIndex, 0);
    level = engine().prefs().GetInt(playerPrefs_Level, 1);
}

void VQLevelManager::update() {
    if (!isGameRunning) {
        return;
    }
    // The step is a share of the remaining distance, so the bar slows as it nears the target. At
    // 60 frames a second the share is about 0.1: from 0 towards 0.5 it goes to 0.05, then 0.095.
    progressValue = eng::lerp(progressValue, progressTargetValue, engine().time().deltaTime * 6);
    if (eng::Animator* a = bar()) {
        a->Play(scene::anim::kProgress, 0, progressValue);
    }
}

void VQLevelManager::SetupProgressBar(float maxValue) {
    progressValueMax = maxValue;
}

// `value` is what is left, not what is done: with a maximum of 50, a value of 10 sets the target
// to 0.8 and a value of 0 fills the bar. Only the target changes here; update moves the shown
// value.
void VQLevelManager::UpdateProgressBar(float value) {
    if (eng::Animator* a = bar()) {
        a->speed = 0; // the bar moves only by being placed along its clip
    }
    // A maximum of 0 would make the division give an infinity or NaN, which the easing would then
    // carry into progressValue.
    if (present(progressValueMax != 0, Missing::Maximum,
                "VQLevelManager: the progress bar's maximum is 0; its target stays where it is")) {
        progressTargetValue = 1 - value / progressValueMax;
    }
}

eng::Routine VQLevelManager::Win() {
    co_await eng::WaitSeconds{0.5f};
    // Cleared before the closing clip starts, since update would otherwise play the progress clip
    // over it.
    isGameRunning = false;
    show(winEffect, !CurrentOptions.reducedMotion, Missing::WinEffect,
         kNoWinEffect); // no confetti with less motion
    show(winCanvas, true, Missing::WinScreen, kNoWinScreen);
    StartRoutine(UpdateProgressBarComplete());
    if (VQAudioManager* sound = VQAudioManager::Instance.get();
        present(sound != nullptr, Missing::Sound, kNoSound)) {
        sound->Invoke("PlayWinSound", 0.1f);
    }
    // Counted from here, after the first half second, so the reload comes about 3.5 seconds after
    // Win began. The closing clip starts at about one second.
    Invoke("NextLevel", 3.0f);
}

eng::Routine VQLevelManager::Lose() {
    co_await eng::WaitSeconds{0.5f};
    isGameRunning = false;
    show(loseCanvas, true, Missing::LoseScreen, kNoLoseScreen);
    StartRoutine(UpdateProgressBarFailed());
    if (VQAudioManager* sound = VQAudioManager::Instance.get();
        present(sound != nullptr, Missing::Sound, kNoSound)) {
        sound->Invoke("PlayLoseSound", 0.1f);
    }
    // The name has to match an entry in registerCalls, as do the names Win uses on this object.
    Invoke("RestartLevel", 3.0f);
}

eng::Routine VQLevelManager::UpdateProgressBarComplete() {
    co_await eng::WaitSeconds{0.5f};
    if (eng::Animator* a = bar()) {
        // UpdateProgressBar left the speed at 0, which would hold this clip on its first frame.
        a->speed = 1;
        a->Play(scene::anim::kComplete);
    }
}

eng::Routine VQLevelManager::UpdateProgressBarFailed() {
    co_await eng::WaitSeconds{0.5f};
    if (eng::Animator* a = bar()) {
        a->speed = 1;
        a->Play(scene::anim::kFailed);
    }
}

void VQLevelManager::reload() {
    engine().LoadScene(engine().activeSceneName());
}

// Only the stored numbers go up; the members keep the old ones until the reloaded scene reads them
// in awake. A second call before the reload therefore stores the same numbers and skips no level.
void VQLevelManager::NextLevel() {
    // the level and index as the wake step read them
    engine().prefs().SetInt(playerPrefs_LevelIndex, plusOne(levelIndex));
    engine().prefs().SetInt(playerPrefs_Level, plusOne(level));
    reload();
}

void VQLevelManager::RestartLevel() {
    reload();
}

void VQLevelManager::RestartFromScratch() {
    // The same values awake falls back on when nothing is stored: the index counts from 0, the
    // level from 1.
    engine().prefs().SetInt(playerPrefs_LevelIndex, 0);
    engine().prefs().SetInt(playerPrefs_Level, 1);
    reload();
}

void VQLevelManager::LoadLevel() {}

// The streak multiplies the amount paid but not the separate coin count. With a coinRow of 10, a
// perfectMultiplier of 2 and a streak of 3, a perfect win pays 60 and passes 20 as the count.
void VQLevelManager::CollectCoins(eng::Vec3 rowPosition, bool isPerfect) {
    const eng::Camera* camera = eng::Camera::main(engine());
    VQResource* counter = coinResource.get();
    const eng::GameObject* target = counter != nullptr ? counter->resourceObject.get() : nullptr;
    // The checks stop at the first thing missing, so an absent counter is not also reported as a
    // counter without a coin.
    if (present(camera != nullptr, Missing::Camera, "VQLevelManager: no main camera; no coins fly") &&
        present(counter != nullptr, Missing::Counter, "VQLevelManager: no coin counter; no coins fly") &&
        present(target != nullptr, Missing::Target,
                "VQLevelManager: the coin counter has no coin; no coins fly")) {
        const eng::Vec3 from = camera->WorldToScreenPoint(rowPosition);
        const eng::Vec2 to = eng::screenPointOf(engine(), *target);
        const int32_t coins = isPerfect ? coinRow * perfectMultiplier : coinRow;
        // the streak comes back from the preference file, where it can hold any number: the payout
        // stops at the largest amount a counter holds rather than wrapping round to a debt
        const int64_t payout = std::clamp<int64_t>(int64_t{coins} * streak, INT32_MIN, INT32_MAX);
        counter->CollectResource(static_cast<int32_t>(payout), from, {to.x, to.y, 0}, coins, 50, 0.8f, 1.2f);
    }
    if (VQAudioManager* sound = VQAudioManager::Instance.get();
        present(sound != nullptr, Missing::Sound, kNoSound)) {
        sound->PlayClearRowSound(streak);
    }
    // Raised last, so the payout and the sound use the streak of this win. It goes up even when no
    // coins could be paid.
    streak = plusOne(streak);
}

void VQLevelManager::ResetStreak() {
    // The lowest streak is 1, not 0, because a factor of 0 would make the next win pay nothing.
    streak = 1;
}

void VQLevelManager::registerCalls(eng::CallTable& t) {
    t.add("NextLevel", &VQLevelManager::NextLevel);
    t.add("RestartLevel", &VQLevelManager::RestartLevel);
}

void VQLevelManager::visitRefs(eng::RefVisitor& v) {
    v(gameCanvas);
    v(levelText);
    v(progressBar);
    v(coinResource);
    v(winCanvas);
    v(winEffect);
    v(loseCanvas);
}

} // namespace Plinthar
