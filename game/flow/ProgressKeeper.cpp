/*
 * Turns the state of the running game into the level manager's bar, its coin payouts and the
 * stored streak. Each update tells the manager whether the game is on and how much of the climb is
 * left, and the manager's own update then eases the bar towards that. A level ends through
 * LevelWon or LevelLost, which write the streak and the lost level to the preferences, so both
 * outlast the scene reload and start can pick the streak up again. Update and both endings do
 * nothing unless a game controller and a level manager exist.
 */
#include "game/flow/ProgressKeeper.h"

#include <algorithm>
#include <cmath>

#include "game/flow/GameManager.h"
#include "game/framework/VQLevelManager.h"
#include "game/framework/VQResource.h"
#include "game/passengers/RidersManager.h"
#include "game/scene/anim_states.h"
#include "game/train/SnakeManager.h"
#include "game/train/VQWagon.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/render.h"

using Plinthar::GameManager;
using Plinthar::VQLevelManager;
using Plinthar::VQResource;

namespace {

// The train part holding the highest value (the first of equals), or nullptr when there is no train.
const Plinthar::VQWagon* highestPart(const GameManager& gm) {
    const Plinthar::SnakeManager* train = gm.snakeManager.get();
    if (train == nullptr) {
        return nullptr;
    }
    const Plinthar::VQWagon* best = nullptr;
    for (const eng::ObjectRef& part : train->snakeBody) {
        // A part whose object is gone or has no VQWagon is passed over, so a train made up of such
        // parts gives nullptr too.
        const eng::GameObject* o = part.get();
        const auto* w = o != nullptr ? o->getComponent<Plinthar::VQWagon>() : nullptr;
        if (w != nullptr && (best == nullptr || w->value > best->value)) {
            best = w;
        }
    }
    return best;
}

} // namespace

// Distance is counted in rungs, not in value, so each merge to a new highest value moves the bar
// by the same amount. From 2 to 16 there are three rungs: a highest value of 8 gives (3 - 1) / (4
// - 1), about 0.67.
float ProgressKeeper::Progress(int32_t highest, int32_t startValue, int32_t target) {
    const auto rung = [](int32_t v) {
        // Raising the value to at least 1 keeps the logarithm finite for zero and negative input.
        return std::log2(static_cast<double>(std::max(v, 1)));
    };
    const double span = rung(target) - rung(startValue);
    if (span <= 0) {
        return highest >= target ? 1.0f : 0.0f; // a target the train starts at is reached already
    }
    return static_cast<float>(std::clamp((rung(highest) - rung(startValue)) / span, 0.0, 1.0));
}

void ProgressKeeper::start() {
    if (VQLevelManager* manager = VQLevelManager::Instance.get()) {
        // The streak multiplies the payout, so a stored 0 or negative number is raised to 1.
        manager->streak = std::max(1, engine().prefs().GetInt(kStreakKey, 1));
    }
}

void ProgressKeeper::update() {
    const GameManager* gm = GameManager::_instance.get();
    VQLevelManager* manager = VQLevelManager::Instance.get();
    if (gm == nullptr || manager == nullptr) {
        return;
    }
    manager->isGameRunning = gm->gameState == GameManager::GameState::Started;
    const Plinthar::VQWagon* best = highestPart(*gm);
    if (manager->isGameRunning && best != nullptr) {
        const float done = Progress(best->value, gm->trainInitValue, gm->levelTarget);
        manager->UpdateProgressBar(manager->progressValueMax * (1 - done)); // it takes what is left
    }
}

void ProgressKeeper::LevelWon() {
    const GameManager* gm = GameManager::_instance.get();
    VQLevelManager* manager = VQLevelManager::Instance.get();
    if (gm == nullptr || manager == nullptr) {
        return;
    }
    manager->isGameRunning = false;
    manager->UpdateProgressBar(0);
    // With the game marked as not running, the manager's update no longer eases or plays the bar,
    // so it is put at its end here by hand.
    manager->progressValue = manager->progressTargetValue;
    if (eng::Animator* bar = manager->progressBar.get()) {
        bar->Play(scene::anim::kProgress, 0, manager->progressValue);
    }

    eng::Prefs& prefs = engine().prefs();
    // Read before the key is cleared below. If level 7 was lost, the key holds 7 and winning level
    // 7 is not perfect; the 0 written afterwards lets level 8 be perfect.
    const bool perfect = prefs.GetInt(kLostLevelKey, 0) != gm->level;
    const Plinthar::VQWagon* best = highestPart(*gm);
    manager->CollectCoins(best != nullptr ? best->transform().position() : eng::Vec3{}, perfect);
    // a coin for every rider on board, stored with the rest of the win; they fly at the station
    const RidersManager* riders = gm->ridersManager.get();
    if (VQResource* coins = manager->coinResource.get(); coins != nullptr && riders != nullptr) {
        coins->PayAhead(riders->OnBoard());
    }
    // CollectCoins has already raised the streak: a win paid at 3 stores 4 for the next one.
    prefs.SetInt(kStreakKey, manager->streak);
    prefs.SetInt(kLostLevelKey, 0);
}

void ProgressKeeper::RiderOff(eng::Vec3 where) {
    const VQLevelManager* manager = VQLevelManager::Instance.get();
    VQResource* coins = manager != nullptr ? manager->coinResource.get() : nullptr;
    const eng::Camera* camera = eng::Camera::main(engine());
    if (coins != nullptr && camera != nullptr) {
        coins->FlyPaidCoin(camera->WorldToScreenPoint(where));
    }
}

void ProgressKeeper::LevelLost() {
    const GameManager* gm = GameManager::_instance.get();
    VQLevelManager* manager = VQLevelManager::Instance.get();
    if (gm == nullptr || manager == nullptr) {
        return;
    }
    manager->ResetStreak();
    engine().prefs().SetInt(kStreakKey, manager->streak);
    engine().prefs().SetInt(kLostLevelKey, gm->level);
}
