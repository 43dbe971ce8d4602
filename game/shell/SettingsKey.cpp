#include "game/shell/SettingsKey.h"

#include "game/flow/GameManager.h"
#include "game/shell/UIManager.h"
#include "platform/engine.h"

void SettingsKey::update() {
    if (!engine().input().GetKeyDown(kKey)) {
        return;
    }
    UIManager* ui = UIManager::Instance.get();
    const Plinthar::GameManager* gm = Plinthar::GameManager::_instance.get();
    if (ui == nullptr || gm == nullptr) {
        return;
    }
    const eng::GameObject* game = gm->canvasGame.get();
    const eng::GameObject* screen = ui->settingsScreen.get();
    if (screen == nullptr || (game != nullptr && !game->activeSelf())) {
        return;
    }
    if (!screen->activeSelf()) {
        ui->ShowSettingsScreen();
    } else if (ui->screenIsOpen) {
        ui->HideSettingsScreen();
    }
}
