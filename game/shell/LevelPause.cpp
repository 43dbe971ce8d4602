/*
 * Works out whether the level stands still from which screens are active at the moment of asking,
 * so no stored flag can fall out of step with them. The keys read in update lead to Pause and
 * Resume; other code asks through LevelPaused.
 */
#include "game/shell/LevelPause.h"

#include "game/flow/GameManager.h"
#include "platform/engine.h"

namespace {
// A win or a loss hides the game canvas for the rest of the level.
bool levelEnding() {
    const Plinthar::GameManager* gm = Plinthar::GameManager::_instance.get();
    // A missing manager or an unset canvas counts as "not ending", so pausing stays possible then.
    return gm != nullptr && gm->canvasGame && !eng::IsActive(gm->canvasGame);
}
} // namespace

void LevelPause::awake() {
    eng::claimInstanceSlot(Instance, *this);
}

void LevelPause::update() {
    const eng::Input& input = engine().input();
    if (input.GetKeyDown(kToggleKey)) {
        if (eng::IsActive(pauseScreen)) {
            Resume();
        } else {
            // Also reached when another screen is open; Pause itself refuses in that case.
            Pause();
        }
    } else if (input.GetKeyDown(kPauseKey)) {
        Pause();
    }
}

bool LevelPause::IsLevelPaused() const {
    for (const eng::ObjectRef& s : screens) {
        if (eng::IsActive(s)) {
            return true;
        }
    }
    return eng::IsActive(pauseScreen);
}

bool LevelPause::LevelPaused() {
    const LevelPause* p = Instance.get();
    return p != nullptr && p->IsLevelPaused();
}

void LevelPause::Pause() {
    if (levelEnding() || IsLevelPaused()) {
        return;
    }
    eng::SetActive(pauseScreen, true);
}

void LevelPause::Resume() {
    eng::SetActive(pauseScreen, false);
}
