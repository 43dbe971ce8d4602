/*
 * Polls two inputs each frame and sends one press either to the front modal screen or, with none
 * in front, to the settings.
 */
#include "game/shell/SettingsKey.h"

#include "game/shell/KeyBindings.h"
#include "game/shell/ModalScreen.h"
#include "game/shell/ScreenStack.h"
#include "game/shell/UIManager.h"
#include "platform/engine.h"

void SettingsKey::update() {
    if (!engine().input().GetActionDown(
            Plinthar::KeyBindings::Info(Plinthar::KeyBindings::Action::Settings).name) &&
        !engine().input().GetKeyDown(kPadKey)) {
        return;
    }
    eng::GameObject* front = ScreenStack::FrontScreen();
    // A front object without a ModalScreen counts as no modal screen, so the press opens the
    // settings instead.
    if (ModalScreen* screen = front != nullptr ? front->getComponent<ModalScreen>() : nullptr) {
        screen->Back();
    } else if (UIManager* ui = UIManager::Instance.get()) {
        ui->ShowSettingsScreen();
    }
}
