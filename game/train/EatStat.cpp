#include "game/train/EatStat.h"

#include "game/board/FoodManager.h"
#include "game/board/Obstacle.h"
#include "game/board/VQBlock.h"
#include "game/flow/GameManager.h"
#include "game/shell/feedback.h"
#include "game/train/EatingSnakeManager.h"
#include "game/train/SnakeManager.h"
#include "game/train/VQTrain.h"
#include "game/train/VQWagon.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace Plinthar {

void EatStat::awake() {
    eatingSM = gameObject().getComponentInParent<EatingSnakeManager>();
}

void EatStat::onTrigger(eng::Collider2D& other) {
    eng::GameObject& touched = other.gameObject();
    GameManager* gm = GameManager::_instance.get();
    // Each test reads the state as it is at its turn: a meal that wins, or a crash, pauses the game
    // before the tests after it look.
    auto inState = [gm](GameManager::GameState s) {
        return gm != nullptr && gm->gameState == s;
    };

    // Food: only the locomotive eats. It marks the block eaten itself before growing, so one placement
    // feeds the train once whichever contact handler runs first.
    if (FoodManager* food = touched.getComponent<FoodManager>();
        food != nullptr && !food->eaten && gameObject().getComponent<VQTrain>() != nullptr) {
        food->eaten = true;
        if (VQBlock* block = touched.getComponent<VQBlock>(); block != nullptr && eatingSM) {
            eatingSM->Grow(*block);
        }
    }
    if (touched.getComponent<EatStat>() != nullptr && eatingSM && eatingSM->canDie) {
        eatingSM->snakeDead = true;
    }
    if (touched.getComponent<Obstacle>() != nullptr && inState(GameManager::GameState::Started)) {
        feedback::playOneShot(gm->soundCrash);
        StartRoutine(gm->Lose(GameManager::LossCause::Obstacle, touched.getComponent<eng::Animator>()));
    }
    if (VQWagon* wagon = touched.getComponent<VQWagon>();
        wagon != nullptr && engine().time().timeSinceLevelLoad > 5.0 && gm != nullptr) {
        if (inState(GameManager::GameState::Started)) {
            feedback::playOneShot(gm->soundCrash);
        }
        // does nothing unless the level is under way
        StartRoutine(gm->Lose(GameManager::LossCause::Train, wagon->thisAnimator.get()));
    }
    if (touched.compareTag("MoveLeft") && inState(GameManager::GameState::Paused)) {
        engine().Log("Move Left", eng::LogLevel::Info);
        if (SnakeManager* sm = engine().FindObjectOfType<SnakeManager>()) {
            sm->rotateTarget = 180;
        }
    }
    if (touched.compareTag("MoveStop") && inState(GameManager::GameState::Paused)) {
        engine().Log("MoveStop", eng::LogLevel::Info);
        if (GameManager* first = engine().FindObjectOfType<GameManager>()) {
            first->DropPassengers = true;
        }
    }
}

} // namespace Plinthar
