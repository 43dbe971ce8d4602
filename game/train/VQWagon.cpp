/*
 * Carries a new value to the label, the win test and the material, each guarded separately so that
 * a wagon lacking one part still updates the others.
 */
#include "game/train/VQWagon.h"

#include "game/board/VQThemeManager.h"
#include "game/flow/GameManager.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace Plinthar {

void VQWagon::UpdateValue(int32_t newValue) {
    value = newValue;
    VQThemeManager* themes = VQThemeManager::_instance.get();
    if (eng::Text* label = valueText.get()) {
        label->text = std::to_string(value);
        if (themes != nullptr) {
            label->color = themes->GetTextColorFromValue(value);
        }
    }
    if (GameManager* gm = GameManager::_instance.get(); gm != nullptr && value >= gm->levelTarget) {
        // the win sequence itself does nothing unless the level is under way
        StartRoutine(gm->Win());
    }
    // Materials are immutable and shared between objects, so the wagon is pointed at another one
    // instead of being recoloured.
    if (eng::MeshRenderer* r = thisRenderer.get(); r != nullptr && themes != nullptr) {
        r->sharedMaterial = themes->GetMaterialFromValue(value);
    }
}

} // namespace Plinthar
