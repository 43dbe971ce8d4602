/*
 * Opens and closes the overlay screens and writes the level label, the hint and its tick. A Show
 * method raises screenIsOpen and calls open, which activates the screen and pushes it on the
 * ScreenStack; a Hide method lowers the flag and starts the Close routine. Close takes the screen
 * off the stack at once but deactivates it only after its wait, and closing_ holds it in between
 * so that IsClosing can answer.
 */
#include "game/shell/UIManager.h"
#include "game/scene/anim_states.h"

#include <algorithm>

#include "game/shell/ModalScreen.h"
#include "game/shell/RateGame.h"
#include "game/shell/ScreenStack.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace {
// Opening a screen activates it and puts it in front on the stack, also when it was still on its way
// out (then it is active already, and only the stack hears of it).
void open(const eng::ObjectRef& screen) {
    eng::SetActive(screen, true);
    eng::GameObject* o = screen.get();
    if (ScreenStack* stack = ScreenStack::Instance.get();
        stack != nullptr && o != nullptr && o->getComponent<ModalScreen>() != nullptr) {
        stack->Push(*o);
    }
}
} // namespace

void UIManager::awake() {
    eng::claimInstanceSlot(Instance, *this);
}

void UIManager::HintOnWin() {
    eng::PlayState(levelHintAnimator, scene::anim::kOnWin);
    eng::SetActive(hintTick, true);
}

void UIManager::ResetHint() {
    eng::PlayState(levelHintAnimator, scene::anim::kIdle);
    eng::SetActive(hintTick, false);
}

void UIManager::UpdateLevelLabel(int32_t number) {
    if (eng::Text* t = levelLabelText.get()) {
        t->show(eng::tr("LEVEL {0}").number(number));
    }
}

void UIManager::UpdateLevelHint(const eng::Message& hint) {
    if (eng::Text* t = levelHintText.get()) {
        t->show(hint);
    }
}

void UIManager::ShowSettingsScreen() {
    screenIsOpen = true;
    open(settingsScreen);
}

void UIManager::HideSettingsScreen() {
    screenIsOpen = false;
    StartRoutine(Close(settingsScreen, scene::anim::kSettingsOutro));
}

void UIManager::ShowLevelSelector() {
    screenIsOpen = true;
    open(levelSelector);
}

void UIManager::HideLevelSelector() {
    screenIsOpen = false;
    StartRoutine(Close(levelSelector, scene::anim::kLevelSelectorOutro));
}

void UIManager::ShowAccessibilityScreen() {
    screenIsOpen = true;
    open(accessibilityScreen);
}

void UIManager::HideAccessibilityScreen() {
    screenIsOpen = false;
    StartRoutine(Close(accessibilityScreen, scene::anim::kSettingsOutro));
}

void UIManager::ShowControlsScreen() {
    screenIsOpen = true;
    open(controlsScreen);
}

void UIManager::HideControlsScreen() {
    screenIsOpen = false;
    StartRoutine(Close(controlsScreen, scene::anim::kSettingsOutro));
}

void UIManager::ShowRateUsScreen() {
    // The test is strict and a call that comes too early is dropped, not delayed: at 4.9 s nothing
    // opens, and the caller has to ask again.
    if (engine().time().realtimeSinceStartup > 5.0) {
        screenIsOpen = true;
        open(rateUsScreen);
    }
}

void UIManager::HideRateUsScreen() {
    screenIsOpen = false;
    engine().prefs().SetInt("RateLater", 1);
    RateGame::laterThisRun = true;
    StartRoutine(Close(rateUsScreen, scene::anim::kRatingOutro));
}

bool UIManager::IsClosing(const eng::ObjectRef& screen) const {
    // An empty reference is never reported as closing, even if Close was started with one and put
    // it in the list.
    return screen && std::find(closing_.begin(), closing_.end(), screen) != closing_.end();
}

// The screen comes by value, so the coroutine keeps its own copy across the wait instead of a
// reference into the caller.
eng::Routine UIManager::Close(eng::ObjectRef screen, eng::AnimKey outro) {
    if (eng::GameObject* o = screen.get()) {
        if (auto* a = o->getComponent<eng::Animator>()) {
            a->Play(outro);
        }
        // off the stack as its closing begins: the level goes on while the outro plays
        if (ScreenStack* stack = ScreenStack::Instance.get()) {
            stack->Remove(*o);
        }
    }
    // One entry per running Close: a screen closed twice in a row is listed twice, and each
    // routine removes a single entry, so IsClosing stays true until the last of them ends its
    // wait.
    closing_.push_back(screen);
    co_await eng::WaitRealSeconds{0.5f}; // the screen's own time: the level clock may stand still
    closing_.erase(std::find(closing_.begin(), closing_.end(), screen));
    eng::SetActive(screen, false);
}
