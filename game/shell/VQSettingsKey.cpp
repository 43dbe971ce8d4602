/*
 * Switches the settings canvas between shown and hidden on each press of its key, provided a
 * GameManager and its canvas exist.
 */
#include "game/shell/VQSettingsKey.h"

#include "game/flow/GameManager.h"
#include "platform/engine.h"

namespace Plinthar {

void VQSettingsKey::update() {
    if (!engine().input().GetKeyDown(kKey)) {
        return;
    }
    if (GameManager* gm = GameManager::_instance.get()) {
        if (eng::GameObject* screen = gm->settingsCanvas.get()) {
            screen->setActive(!screen->activeSelf());
        }
    }
}

} // namespace Plinthar
