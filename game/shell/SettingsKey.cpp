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
    if (game != nullptr && !game->activeSelf()) {
        return;
    }
    // the screen in front goes first: the rating prompt (it may have been opened from the settings),
    // then the level path, and only then the settings open or close
    auto shownAndStaying = [ui](const eng::ObjectRef& screen) {
        return eng::IsActive(screen) && !ui->IsClosing(screen);
    };
    if (shownAndStaying(ui->rateUsScreen)) {
        ui->HideRateUsScreen();
    } else if (shownAndStaying(ui->levelSelector)) {
        ui->HideLevelSelector();
    } else if (const eng::GameObject* screen = ui->settingsScreen.get(); screen == nullptr) {
        return;
    } else if (!screen->activeSelf()) {
        ui->ShowSettingsScreen();
    } else if (!ui->IsClosing(ui->settingsScreen)) {
        ui->HideSettingsScreen();
    }
}
