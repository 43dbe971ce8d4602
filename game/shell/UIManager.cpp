#include "game/shell/UIManager.h"
#include "game/scene/anim_states.h"

#include <algorithm>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/ui.h"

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
        t->text = "LEVEL " + std::to_string(number);
    }
}

void UIManager::UpdateLevelHint(const std::string& hint) {
    if (eng::Text* t = levelHintText.get()) {
        t->text = hint;
    }
}

void UIManager::ShowSettingsScreen() {
    screenIsOpen = true;
    eng::SetActive(settingsScreen, true);
}

void UIManager::HideSettingsScreen() {
    screenIsOpen = false;
    StartRoutine(Close(settingsScreen, scene::anim::kSettingsOutro));
}

void UIManager::ShowLevelSelector() {
    screenIsOpen = true;
    eng::SetActive(levelSelector, true);
}

void UIManager::HideLevelSelector() {
    screenIsOpen = false;
    StartRoutine(Close(levelSelector, scene::anim::kLevelSelectorOutro));
}

void UIManager::ShowRateUsScreen() {
    if (engine().time().realtimeSinceStartup > 5.0) {
        screenIsOpen = true;
        eng::SetActive(rateUsScreen, true);
    }
}

void UIManager::HideRateUsScreen() {
    screenIsOpen = false;
    engine().prefs().SetInt("RateLater", 1);
    StartRoutine(Close(rateUsScreen, scene::anim::kRatingOutro));
}

bool UIManager::IsClosing(const eng::ObjectRef& screen) const {
    return screen && std::find(closing_.begin(), closing_.end(), screen) != closing_.end();
}

eng::Routine UIManager::Close(eng::ObjectRef screen, eng::AnimKey outro) {
    if (eng::GameObject* o = screen.get()) {
        if (auto* a = o->getComponent<eng::Animator>()) {
            a->Play(outro);
        }
    }
    closing_.push_back(screen);
    co_await eng::WaitSeconds{0.5f};
    closing_.erase(std::find(closing_.begin(), closing_.end(), screen));
    eng::SetActive(screen, false);
}
