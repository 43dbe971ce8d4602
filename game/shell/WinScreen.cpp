/*
 * Decides at a win whether it is the first clear of the last level; onEnable picks the subtitle
 * from that, so LevelWon has to run before it.
 */
#include "game/shell/WinScreen.h"

#include "game/flow/GameManager.h"
#include "game/shell/LevelSelector.h"
#include "platform/engine.h"
#include "platform/ui.h"

void WinScreen::LevelWon() {
    const Plinthar::GameManager* gm = Plinthar::GameManager::_instance.get();
    if (gm == nullptr) {
        return;
    }
    eng::Prefs& prefs = engine().prefs();
    const size_t records = catalogueTargets(engine()).size();
    // With 40 records only levelIndex 39 matches; the records > 0 test keeps an empty catalogue
    // from matching a levelIndex of -1.
    const bool last = records > 0 && gm->levelIndex == static_cast<int32_t>(records) - 1;
    firstClear_ = last && prefs.GetInt(kClearedKey, 0) == 0;
    if (firstClear_) {
        prefs.SetInt(kClearedKey, 1);
    }
}

void WinScreen::onEnable() {
    if (eng::Text* line = subtitle.get()) {
        line->text = firstClear_ ? kClearedText : usualText;
    }
}
