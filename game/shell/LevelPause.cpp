/*
 * Opens and closes the pause screen from two keys: the Pause action toggles it, while kPauseKey
 * only asks to open it, and Pause does nothing when a screen is already open.
 */
#include "game/shell/LevelPause.h"

#include "game/shell/KeyBindings.h"
#include "game/shell/ScreenStack.h"
#include "platform/engine.h"

void LevelPause::awake() {
    eng::claimInstanceSlot(Instance, *this);
}

void LevelPause::update() {
    const eng::Input& input = engine().input();
    // Tested first, so with both keys in one frame the toggle alone runs.
    if (input.GetActionDown(Plinthar::KeyBindings::Info(Plinthar::KeyBindings::Action::Pause).name)) {
        if (eng::IsActive(pauseScreen)) {
            Resume();
        } else {
            Pause();
        }
    } else if (input.GetKeyDown(kPauseKey)) {
        Pause();
    }
}

void LevelPause::Pause() {
    if (ScreenStack::AnyOpen()) {
        return;
    }
    eng::SetActive(pauseScreen, true);
}

void LevelPause::Resume() {
    eng::SetActive(pauseScreen, false);
}
