#include "game/shell/RateGame.h"

#include "platform/engine.h"

void RateGame::awake() {
    if (RateGame* live = Instance.get(); live != nullptr && live != this) {
        engine().Destroy(gameObject());
        return;
    }
    Instance = this;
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
