/*
 * Grows the train or merges its wagons when a block is eaten. Grow adds a wagon for a first or
 * unequal block and otherwise raises the tail wagon in place, then starts CheckMerge on the last
 * two wagons. CheckMerge compares a pair after a short wait: an equal pair folds into its front
 * wagon and the check starts again at the tail, an unequal one passes the check one place forward.
 * Both work on the snakeBody list of SnakeManager, where index 0 is the locomotive.
 */
#include "game/train/EatingSnakeManager.h"

#include <algorithm>

#include "game/board/VQBlock.h"
#include "game/flow/GameManager.h"
#include "game/flow/Numbers2048.h"
#include "game/scene/anim_states.h"
#include "game/shell/feedback.h"
#include "game/train/SnakeManager.h"
#include "game/train/VQTrain.h"
#include "game/train/VQWagon.h"
#include "platform/animator.h"
#include "platform/engine.h"

namespace Plinthar {

namespace {

VQWagon* wagonOf(const eng::ObjectRef& part) {
    eng::GameObject* o = part.get();
    return o != nullptr ? o->getComponent<VQWagon>() : nullptr;
}
} // namespace

void EatingSnakeManager::start() {
    snakeM = gameObject().getComponent<SnakeManager>();
}

void EatingSnakeManager::Grow(VQBlock& block) {
    SnakeManager* sm = snakeM.get();
    GameManager* gm = GameManager::_instance.get();
    if (sm == nullptr || gm == nullptr || sm->snakeBody.empty()) {
        return;
    }
    const size_t n = sm->snakeBody.size();
    const int32_t v = block.value;
    // the locomotive gulps down a block that becomes a wagon of its own
    auto gulp = [sm] {
        if (VQWagon* head = wagonOf(sm->snakeBody.front())) {
            eng::PlayState(head->thisAnimator, scene::anim::kPickup);
        }
    };
    if (n == 1) {
        gulp();
        // the first wagon is always added, whatever the locomotive's value
        feedback::pulse(engine(), eng::HapticType::HeavyImpact);
        feedback::playOneShot(gm->soundGrow);
        gm->highestNum = std::max(gm->highestNum, v);
        sm->AddBodyParts(snakeBodyObj, v);
        return;
    }
    VQWagon* tail = wagonOf(sm->snakeBody.back());
    if (tail == nullptr) {
        return;
    }
    if (tail->value != v) {
        gulp();
        sm->AddBodyParts(snakeBodyObj, v);
        feedback::playOneShot(gm->soundGrow);
        gm->highestNum = std::max(gm->highestNum, v);
        return;
    }
    eng::PlayState(tail->thisAnimator, scene::anim::kMerge);
    feedback::playOneShot(gm->soundMerge);
    tail->UpdateValue(Numbers2048::NextOf(v));
    const int m = static_cast<int>(sm->snakeBody.size());
    // With two parts the tail's only neighbour is the locomotive, so no check starts; with m = 4
    // the check gets wagons 2 and 3.
    if (m - 2 > 0) {
        StartRoutine(CheckMerge(m - 2, m - 1));
    }
}

eng::Routine EatingSnakeManager::CheckMerge(int firstIndex, int secondIndex) {
    // The indices were taken before this wait, and the body or the game state may change during
    // it, so everything below is looked up and range-checked afresh.
    co_await eng::WaitSeconds{0.3f};
    GameManager* gm = GameManager::_instance.get();
    SnakeManager* sm = snakeM.get();
    if (gm == nullptr || sm == nullptr || gm->gameState != GameManager::GameState::Started) {
        co_return;
    }
    if (firstIndex < 1) {
        co_return; // the locomotive never takes part in a merge
    }
    auto& body = sm->snakeBody;
    if (firstIndex >= static_cast<int>(body.size()) || secondIndex >= static_cast<int>(body.size())) {
        co_return;
    }
    eng::GameObject* objA = body[static_cast<size_t>(firstIndex)].get();
    eng::GameObject* objB = body[static_cast<size_t>(secondIndex)].get();
    // a part that is gone, or on its way out, is no partner for a merge
    if (objA == nullptr || objB == nullptr || objA->destroyRequested() || objB->destroyRequested()) {
        co_return;
    }
    VQWagon* a = objA->getComponent<VQWagon>();
    VQWagon* b = objB->getComponent<VQWagon>();
    if (a == nullptr || b == nullptr) {
        co_return;
    }
    // Two equal wagons at kTop stay apart; the check then moves forward as for an unequal pair.
    if (a->value == b->value && b->value != Numbers2048::kTop) {
        a->UpdateValue(Numbers2048::NextOf(a->value));
        gm->highestNum = std::max(gm->highestNum, a->value);
        eng::PlayState(a->thisAnimator, scene::anim::kMerge);
        feedback::pulse(engine(), eng::HapticType::HeavyImpact);
        engine().Destroy(*objB, 0.1f);
        // The list entry goes at once while the object lingers for 0.1 s, so later checks already
        // count without it.
        body.erase(body.begin() + secondIndex);
        const int m = static_cast<int>(body.size());
        if (m > 2) {
            // Merging (2, 3) in a body of five leaves four parts, and the next check takes (2, 3)
            // again: the raised wagon and the one that stood behind the pair.
            StartRoutine(CheckMerge(m - 2, m - 1));
        }
        if (VQTrain* t = gm->train.get()) {
            feedback::playOneShot(t->soundMerge);
        }
        co_return;
    }
    if (body.size() > 2) {
        // From (2, 3) the check moves to (1, 2) and then (0, 1), where the firstIndex test ends
        // the cascade.
        StartRoutine(CheckMerge(firstIndex - 1, firstIndex));
    }
}

} // namespace Plinthar
