#include "game/shell/RateGame.h"

#include "platform/engine.h"
#include "platform/instance_slot.h"

void RateGame::awake() {
    eng::claimInstanceSlot(Instance, *this);
}

void RateGame::ShowRateApp() {
    if (eng::GameObject* canvas = rateAppCanvas.get()) {
        canvas->setActive(true);
    }
}

void RateGame::RateUs() {
    engine().prefs().SetInt("AlreadyRated", 1);
    engine().services().url->open(android_URL);
    if (eng::GameObject* canvas = rateAppCanvas.get()) {
        canvas->setActive(false);
    }
}
