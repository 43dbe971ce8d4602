#include "game/shell/SettingsKey.h"

#include "game/shell/ModalScreen.h"
#include "game/shell/ScreenStack.h"
#include "game/shell/UIManager.h"
#include "platform/engine.h"

void SettingsKey::update() {
    if (!engine().input().GetKeyDown(kKey)) {
        return;
    }
    if (ModalScreen* front = ScreenStack::FrontScreen()) {
        front->Back();
    } else if (UIManager* ui = UIManager::Instance.get()) {
        ui->ShowSettingsScreen();
    }
}
