#include "game/shell/SettingsKey.h"

#include "game/flow/GameManager.h"
#include "platform/engine.h"

void SettingsKey::update() {
    if (!engine().input().GetKeyDown(kKey)) {
        return;
    }
    if (Plinthar::GameManager* gm = Plinthar::GameManager::_instance.get()) {
        if (eng::GameObject* screen = gm->settingsCanvas.get()) {
            screen->setActive(!screen->activeSelf());
        }
    }
}
