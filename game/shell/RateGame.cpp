#include "game/shell/RateGame.h"

#include "platform/engine.h"
#include "platform/instance_slot.h"
#include "platform/object.h"

void RateGame::awake() {
    eng::claimInstanceSlot(Instance, *this);
}

void RateGame::ShowRateApp() {
    eng::SetActive(rateAppCanvas, true);
}

void RateGame::RateUs() {
    engine().prefs().SetInt("AlreadyRated", 1);
    engine().services().url->open(android_URL);
    eng::SetActive(rateAppCanvas, false);
}
