#include "game/shell/OnboardingManager.h"

#include "game/flow/GameManager.h"
#include "game/shell/EventManager.h"
#include "game/train/VQTrain.h"
#include "platform/engine.h"

namespace {
// The level being played, not the stored one: a win stores the next level at once, and the tutorial
// ends only once that level has been loaded. Without a controller, the stored level.
int32_t loadedLevel(eng::Engine& e) {
    const Plinthar::GameManager* gm = Plinthar::GameManager::_instance.get();
    return gm != nullptr ? gm->level : e.prefs().GetInt("LEVEL", 1);
}
} // namespace

void OnboardingManager::awake() {
    if (!eng::claimInstanceSlot(_instance, *this)) {
        return; // the manager of the first scene goes on; this copy's object is on its way out
    }
    engine().DontDestroyOnLoad(gameObject());
}

void OnboardingManager::start() {
    if (loadedLevel(engine()) == 1) {
        StartRoutine(Tutorial());
    }
}

void OnboardingManager::StartOnBoarding() {
    StartRoutine(Tutorial());
}

bool OnboardingManager::levelPassed() const {
    return loadedLevel(engine()) >= 2;
}

bool OnboardingManager::trainPosition(eng::Vec3& out) const {
    const Plinthar::GameManager* gm = Plinthar::GameManager::_instance.get();
    const Plinthar::VQTrain* train = gm != nullptr ? gm->train.get() : nullptr;
    if (train == nullptr) {
        return false;
    }
    out = train->transform().position();
    return true;
}

void OnboardingManager::finish() {
    isOnboardingActive = false;
    part2Started = false;
    if (currentPart == 2) {
        currentPart = 99; // the steering would otherwise hold the train for a tap that no hint asks for
    }
    eng::SetActive(part1, false);
    eng::SetActive(part2, false);
    if (!finishedSent_) {
        finishedSent_ = true;
        if (EventManager* events = EventManager::_instance.get()) {
            events->LogOnboardingFinishedEvent();
        }
    }
}

eng::Routine OnboardingManager::Tutorial() {
    // A wait for `condition` that also ends once the first level has been passed; after every wait the
    // routine checks that first and ends the tutorial if so.
    auto until = [this](auto condition) {
        return eng::WaitUntil{[this, condition] {
            return levelPassed() || condition();
        }};
    };
    auto train = [this](auto test) {
        return [this, test] {
            eng::Vec3 p;
            return trainPosition(p) && test(p);
        };
    };
    auto started = [] {
        const Plinthar::GameManager* gm = Plinthar::GameManager::_instance.get();
        return gm != nullptr && gm->gameState == Plinthar::GameManager::GameState::Started;
    };

    co_await until([this] { return loadedLevel(engine()) == 1; });
    if (levelPassed()) {
        finish();
        co_return;
    }
    currentPart = 1;
    isOnboardingActive = true;
    co_await until(started);
    if (!levelPassed()) {
        co_await eng::WaitSeconds{0.5f};
    }
    if (levelPassed()) {
        finish();
        co_return;
    }

    // Part 1: drive up.
    eng::SetActive(part1, true);
    co_await until(train([](eng::Vec3 p) { return p.y > 0.5f; }));
    eng::SetActive(part1, false);
    if (levelPassed()) {
        finish();
        co_return;
    }
    co_await until(train([](eng::Vec3 p) { return p.y > 4.8f && p.y < 5.2f; }));
    if (levelPassed()) {
        finish();
        co_return;
    }

    // Part 2: the train waits on row 5 with the first block beside it until the player taps.
    Plinthar::GameManager* gm = Plinthar::GameManager::_instance.get();
    if (gm != nullptr) {
        if (Plinthar::VQTrain* t = gm->train.get()) {
            t->transform().setPosition({0, 5, 0});
        }
    }
    currentPart = 2;
    if (gm != nullptr) {
        gm->PauseGame();
        eng::GameObject* block =
            gm->obstaclesAndBlocks.size() > 2 ? gm->obstaclesAndBlocks[2].get() : nullptr;
        if (block != nullptr) {
            block->transform().setPosition({2.5f, 5, 0});
        } else {
            engine().Log(
                "Tutorial: the controller lists no object to eat first (entry 2 of obstaclesAndBlocks); "
                "the block stays where it is",
                eng::LogLevel::Warning);
        }
    }
    eng::SetActive(part2, true);
    co_await until([this] { return currentPart == 3; });
    if (levelPassed()) {
        finish();
        co_return;
    }
    part2Started = true;
    if (Plinthar::GameManager* now = Plinthar::GameManager::_instance.get()) {
        now->ContinueGame();
    }
    currentPart = 99;
    co_await until(train([](eng::Vec3 p) { return p.x > 0; }));
    part2Started = false;
    eng::SetActive(part2, false);
    co_await until([] { return false; }); // until the first level has been passed
    finish();
}
