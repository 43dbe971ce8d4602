#include "game/board/FoodManager.h"

#include "game/board/VQBlock.h"
#include "game/scene/anim_states.h"
#include "game/shell/OnboardingManager.h"
#include "game/shell/ScreenStack.h"
#include "game/train/EatStat.h"
#include "game/train/VQTrain.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace Plinthar {

namespace {
// The tutorial's phase, read when the first block of level 1 is placed (its first part when the scene
// has no tutorial manager).
int tutorialPart() {
    const OnboardingManager* t = OnboardingManager::_instance.get();
    return t != nullptr ? t->currentPart : 1;
}
} // namespace

void FoodManager::RandomPosition() {
    const int32_t level = engine().prefs().GetInt("LEVEL", 1);
    if (level != 1) {
        if (std::optional<eng::Vec2> place = nextPlace ? nextPlace(index) : std::nullopt) {
            transform().setPosition({place->x, place->y, 0});
        }
    } else if (index == 0) {
        const int part = tutorialPart();
        if (part == 1 && onboardingCollected == 0) {
            onboardingCollected = 1;
            transform().setPosition({0, 5, 0});
        } else if (part > 1 && onboardingCollected == 1) {
            onboardingCollected = 2;
            transform().setPosition({3, 5, 3});
        }
    }
    eng::PlayState(thisAnimatior, scene::anim::kSpawn);
    if (VQBlock* block = gameObject().getComponent<VQBlock>()) {
        block->SetValue();
    }
    eaten = false;
}

void FoodManager::update() {
    if (ScreenStack::AnyOpen()) {
        return; // a block's lifetime stands still while a screen is open over the level
    }
    if (eaten) {
        RandomPosition();
    }
    if (timeLeftDespawn <= 0 && !isDespawning) {
        isDespawning = true;
        StartRoutine(DespawnFood());
        return;
    }
    timeLeftDespawn -= engine().time().deltaTime;
    if (timeLeftDespawn <= 0 && !isDespawning) {
        isDespawning = true;
        StartRoutine(DespawnFood());
        timeLeftDespawn = despawnBlock;
    }
}

eng::Routine FoodManager::DespawnFood() {
    isDespawning = true;
    eng::PlayState(thisAnimatior, scene::anim::kDespawn);
    co_await eng::WaitSeconds{kDespawnSeconds};
    isDespawning = false;
    timeLeftDespawn = despawnBlock;
    eaten = true;
}

void FoodManager::onTrigger(eng::Collider2D& other) {
    eng::GameObject& o = other.gameObject();
    // A locomotive that eats marks the block itself as it takes it (so the order of the two contact
    // handlers does not matter); any other locomotive just sends the block elsewhere.
    if (o.getComponent<VQTrain>() != nullptr && o.getComponent<EatStat>() == nullptr) {
        eaten = true;
    }
}

} // namespace Plinthar
