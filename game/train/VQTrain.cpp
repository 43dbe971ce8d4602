/*
 * Runs the locomotive's own part of a level: its starting value and label, the test for leaving
 * the board, and a chain of wagons whose values can shift, grow and merge. The chain is
 * `segments`, with the locomotive's own wagon put at index 0 in start(). ShiftWagon and Grow
 * change the chain and then start CheckMerge at its front pair, and CheckMerge restarts itself
 * until no pair is left to join. The routines wait between steps, so they look their wagons up
 * again after a wait.
 */
#include "game/train/VQTrain.h"

#include <cmath>

#include "game/board/VQBlock.h"
#include "game/board/VQThemeManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/Numbers2048.h"
#include "game/scene/anim_states.h"
#include "game/shell/feedback.h"
#include "game/train/VQWagon.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace Plinthar {

void VQTrain::awake() {
    engine().time().targetFrameRate = 60;
    eng::SetActive(directionArrow, false);
}

void VQTrain::start() {
    segments.clear();
    segments.emplace_back(gameObject().getComponent<VQWagon>());
    GameManager* gm = GameManager::_instance.get();
    if (gm != nullptr) {
        if (eng::Button* button = gm->shiftButton.get()) {
            // The listener holds a Ref rather than a bare `this`, so a click that comes after the
            // locomotive is gone finds null and does nothing.
            button->AddListener([self = eng::Ref<VQTrain>(this)] {
                if (VQTrain* t = self.get()) {
                    t->ShiftWagon();
                }
            });
        }
    }
}

void VQTrain::update() {
    if (engine().input().GetKeyDown("R")) {
        ShiftWagon();
    }
    GameManager* gm = GameManager::_instance.get();
    eng::Vec3 p = transform().position();
    // The edge counts from half a unit inside the limit, on both sides: with limitX 5, x = 4.6 or
    // -4.6 is outside. With the default limits of 0 every position is outside, so the limits must
    // be set before the game state becomes Started.
    bool outside = std::fabs(p.x) > limitX - 0.5f || std::fabs(p.y) > limitY - 0.5f;
    if (outside && gm != nullptr && gm->gameState == GameManager::GameState::Started) {
        feedback::playOneShot(soundCrash);
        feedback::pulse(engine(), eng::HapticType::Failure);
        StartRoutine(gm->Lose(GameManager::LossCause::Board, gm->boardEdge.get()));
    }
}

// Only stores the values; SpawnPlayer reads initialValue, so this has to run first for the new
// value to show.
void VQTrain::SetPlayerParams(int32_t newInitialValue, float speed, eng::Vec2 newSpawnLocation) {
    stepTime = speed;
    stepTimeCount = speed;
    initialValue = newInitialValue;
    spawnLocation = newSpawnLocation;
}

void VQTrain::SpawnPlayer() {
    UpdateValue(initialValue);
    if (VQWagon* own = gameObject().getComponent<VQWagon>()) {
        own->UpdateValue(initialValue);
    }
    feedback::playOneShot(soundSpawn);
    feedback::pulse(engine(), eng::HapticType::SoftImpact);
    if (onSpawned) {
        onSpawned();
    }
}

// Sets the locomotive's own number, which is separate from the value its VQWagon holds; shifting
// and merging read the wagon's, which is why SpawnPlayer sets both.
void VQTrain::UpdateValue(int32_t newValue) {
    value = newValue;
    if (eng::Text* label = textNum.get()) {
        label->text = std::to_string(value);
        if (VQThemeManager* themes = VQThemeManager::_instance.get()) {
            label->color = themes->GetTextColorFromValue(value); // on the locomotive, in the value's colour
        }
    }
}

void VQTrain::SetRotation(float setValue) {
    if (targetRotation == setValue) {
        return;
    }
    feedback::playOneShot(soundRotate);
    feedback::pulse(engine(), eng::HapticType::SoftImpact);
}

void VQTrain::ShiftWagon() {
    engine().Log("ATTEMPTING TO SHIFT", eng::LogLevel::Info);
    if (segments.size() < 2) {
        engine().Log("NOT POSSIBLE TO SHIFT SNWNW!", eng::LogLevel::Info);
        return;
    }
    engine().Log("SHIFTING!", eng::LogLevel::Info);
    // The whole chain is checked before any value moves, so a missing wagon can't leave it half
    // shifted.
    for (auto& s : segments) {
        if (!s) {
            return; // a wagon of the chain is gone: nothing sensible to rotate
        }
    }
    // Values move one place toward the front and the first goes to the tail: 2, 4, 8 becomes 4, 8,
    // 2. The first is saved here because the loop overwrites it at once.
    int32_t first = segments[0]->value;
    for (size_t i = 0; i + 1 < segments.size(); ++i) {
        segments[i]->UpdateValue(segments[i + 1]->value);
        eng::PlayState(segments[i]->thisAnimator, scene::anim::kPickup);
    }
    segments.back()->UpdateValue(first);
    eng::PlayState(segments.back()->thisAnimator, scene::anim::kPickup);
    StartRoutine(CheckMerge(0, 1));
    if (GameManager* gm = GameManager::_instance.get()) {
        if (eng::Button* button = gm->shiftButton.get()) {
            if (auto* a = button->gameObject().getComponent<eng::Animator>()) {
                a->Play(scene::anim::kClick);
            }
        }
    }
    feedback::playOneShot(soundShift);
    feedback::pulse(engine(), eng::HapticType::LightImpact);
}

eng::Routine VQTrain::Grow(VQBlock* block) {
    if (block == nullptr || segments.empty() || !segments[0]) {
        co_return;
    }
    // Copied before the wait, since `block` is a plain pointer that nothing here keeps alive
    // across it.
    const int32_t blockValue = block->value;
    // A block equal to the front wagon raises that wagon; any other is added at the tail. A kTop
    // block is always added, even to a kTop front, as that value is not merged further.
    if (blockValue != segments[0]->value || blockValue == Numbers2048::kTop) {
        feedback::playOneShot(soundGrow);
        feedback::pulse(engine(), eng::HapticType::HeavyImpact);
        co_await eng::WaitSeconds{0.1f};
        eng::GameObject* templ = segmentTemplate.get();
        VQWagon* last = segments.back().get();
        if (templ != nullptr && last != nullptr) {
            eng::GameObject& copy = engine().Instantiate(*templ);
            eng::Vec3 at = last->transform().position();
            copy.transform().setPosition(at);
            if (VQWagon* w = copy.getComponent<VQWagon>()) {
                w->targetPosition = at;
                w->previousPosition = at;
                w->UpdateValue(blockValue);
                segments.emplace_back(w);
                StartRoutine(AttachWagon(eng::Ref<VQWagon>(w)));
            }
        }
    } else {
        feedback::playOneShot(soundPickup);
        feedback::pulse(engine(), eng::HapticType::MediumImpact);
        co_await eng::WaitSeconds{0.1f};
        if (VQWagon* own = segments[0].get()) {
            own->UpdateValue(Numbers2048::NextOf(own->value));
        }
    }
    eng::PlayState(thisAnimator, scene::anim::kPickup);
    if (segments.size() >= 2) {
        StartRoutine(CheckMerge(0, 1));
    }
}

eng::Routine VQTrain::AttachWagon(eng::Ref<VQWagon> wagon) {
    co_await eng::WaitSeconds{1.0f};
    if (VQWagon* w = wagon.get()) {
        w->isAttached = true;
    }
}

// Walks the pairs from the front. With 4, 2, 2 the pair (0, 1) differs, so (1, 2) is tried; it
// merges, index 2 is removed, and the walk restarts at (0, 1) because the new value may now match
// the wagon ahead. Each merge shortens the chain, so the restarts come to an end.
eng::Routine VQTrain::CheckMerge(int firstIndex, int secondIndex) {
    GameManager* gm = GameManager::_instance.get();
    if (gm == nullptr || gm->gameState != GameManager::GameState::Started) {
        co_return;
    }
    auto entry = [&](int i) -> VQWagon* {
        return i >= 0 && i < static_cast<int>(segments.size()) ? segments[static_cast<size_t>(i)].get()
                                                               : nullptr;
    };
    VQWagon* a = entry(firstIndex);
    VQWagon* b = entry(secondIndex);
    if (a == nullptr || b == nullptr) {
        co_return;
    }
    if (a->value == b->value && b->value != Numbers2048::kTop) {
        co_await eng::WaitSeconds{0.3f};
        // after the wait the chain may have changed: touch only entries that still exist
        a = entry(firstIndex);
        b = entry(secondIndex);
        if (a == nullptr || b == nullptr) {
            co_return;
        }
        a->UpdateValue(Numbers2048::NextOf(a->value));
        eng::PlayState(b->thisAnimator, scene::anim::kMerge);
        // The object stays for half a second so the merge animation can be seen, but it leaves the
        // chain at once and later checks no longer meet it.
        engine().Destroy(b->gameObject(), 0.5f);
        segments.erase(segments.begin() + secondIndex);
        if (segments.size() >= 2) {
            StartRoutine(CheckMerge(0, 1));
        }
        feedback::playOneShot(soundMerge);
        feedback::pulse(engine(), eng::HapticType::HeavyImpact);
    } else if (secondIndex + 1 < static_cast<int>(segments.size())) {
        StartRoutine(CheckMerge(secondIndex, secondIndex + 1));
    }
}

} // namespace Plinthar
