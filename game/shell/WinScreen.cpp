/*
 * Sets the subtitle each time the win screen is enabled, using a stored flag to show the
 * all-cleared text just once.
 */
#include "game/shell/WinScreen.h"

#include "game/flow/GameManager.h"
#include "game/shell/LevelSelector.h"
#include "platform/engine.h"
#include "platform/ui.h"

void WinScreen::onEnable() {
    eng::Text* line = subtitle.get();
    const Plinthar::GameManager* gm = Plinthar::GameManager::_instance.get();
    if (line == nullptr || gm == nullptr) {
        return;
    }
    eng::Prefs& prefs = engine().prefs();
    const size_t records = catalogueTargets(engine()).size();
    // Level indices count from 0, so with 20 records index 19 is the last.
    const bool last = records > 0 && gm->levelIndex == static_cast<int32_t>(records) - 1;
    if (last && prefs.GetInt(kClearedKey, 0) == 0) {
        prefs.SetInt(kClearedKey, 1);
        line->text = kClearedText;
    } else {
        line->text = usualText;
    }
}
