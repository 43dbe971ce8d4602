/*
 * Gives a number block its value and look, and moves it to a random whole-number spot. The value
 * is drawn from the ladder around the controller's highest number, and the shell's material and
 * the label follow from it. Neither method calls the other.
 */
#include "game/board/VQBlock.h"

#include "game/board/VQThemeManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/Numbers2048.h"
#include "game/scene/anim_states.h"
#include "game/shell/feedback.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/numbers.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace Plinthar {

void VQBlock::SetValue() {
    GameManager* gm = GameManager::_instance.get();
    Numbers2048* ladder = Numbers2048::_instance.get();
    // Without a controller or a ladder the block keeps its earlier value and look.
    if (gm == nullptr || ladder == nullptr) {
        return;
    }
    const int32_t highest = gm->highestNum;
    const int32_t target = gm->levelTarget;
    eng::Random& random = engine().random();
    // three draws in this order (the third only when the step above would reach the target),
    // then the draw between the two
    int32_t low = ladder->GetPreviousNumber(highest, random.range(0, 2));
    int32_t high = ladder->GetNextNumber(highest, random.range(0, 2));
    // With a target of 16, a high of 16 already counts as reaching it, so the bound is drawn again
    // downward from the highest number.
    if (high >= target) {
        high = ladder->GetPreviousNumber(highest, random.range(0, 2));
    }
    value = ladder->GetRandomNumber(low, high);
    VQThemeManager* themes = VQThemeManager::_instance.get();
    if (eng::GameObject* shell = transform().find("Block/Base/train")) {
        if (auto* r = shell->getComponent<eng::MeshRenderer>(); r != nullptr && themes != nullptr) {
            r->sharedMaterial = themes->GetMaterialFromValue(value);
        }
    }
    if (eng::Text* label = textNum.get()) {
        label->text = std::to_string(value);
        // Without a theme manager the number is still written, in the colour the label already
        // has.
        if (themes != nullptr) {
            label->color = themes->GetTextColorFromValue(value);
        }
    }
}

void VQBlock::RandomizePosition(float /*delay*/) {
    gameObject().setActive(false);
    gameObject().setActive(true);
    eng::BoxCollider* area = gridArea.get();
    // With no area the block has been switched off and on but stays put, without animation or
    // sound.
    if (area == nullptr) {
        return;
    }
    eng::Bounds b = area->bounds();
    float x = engine().random().range(b.min.x, b.max.x);
    float z = engine().random().range(b.min.z, b.max.z);
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    transform().setPosition(
        {static_cast<float>(eng::roundHalfEven(x)), 0, static_cast<float>(eng::roundHalfEven(z))});
    eng::PlayState(thisAnimator, scene::anim::kSpawn);
    feedback::playOneShot(soundSpawn);
}

} // namespace Plinthar
