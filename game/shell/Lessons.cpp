/*
 * Runs one lesson at a time: showing_ is null while waiting and points to the current lesson
 * otherwise. start reads the stored flags and finds the obstacles and the riders once; update then
 * asks due for a lesson, marks it as taught and counts its time until it ends. The tutorial or an
 * open screen hides the text without advancing that time, so the lesson resumes where it stopped.
 */
#include "game/shell/Lessons.h"

#include <algorithm>

#include "game/board/Obstacle.h"
#include "game/flow/GameManager.h"
#include "game/passengers/RidersManager.h"
#include "game/shell/OnboardingManager.h"
#include "game/shell/ScreenStack.h"
#include "game/shell/panel_fade.h"
#include "platform/engine.h"
#include "platform/ui.h"

void Lessons::awake() {
    if (const eng::Image* p = panel.get()) {
        panelAlpha_ = p->color.a;
    }
    show({}, 0);
}

void Lessons::start() {
    for (Obstacle* o : engine().FindObjectsOfType<Obstacle>()) {
        obstacles_.emplace_back(o);
    }
    riders_ = engine().FindObjectOfType<RidersManager>();
    obstaclesTaught_ = engine().prefs().GetInt(kObstacles.key) != 0;
    ridersTaught_ = engine().prefs().GetInt(kRiders.key) != 0;
}

void Lessons::update() {
    const OnboardingManager* tutorial = OnboardingManager::_instance.get();
    // the tutorial shows its own hints, and an open screen has the player's attention
    if ((tutorial != nullptr && tutorial->isOnboardingActive) || ScreenStack::AnyOpen()) {
        show({}, 0);
        return;
    }
    if (showing_ == nullptr) {
        showing_ = due();
        if (showing_ == nullptr) {
            show({}, 0);
            return;
        }
        engine().prefs().SetInt(showing_->key, 1);
        // due reads only this flag, not the store, so without it the same lesson could start again
        // when its time ran out.
        taught(*showing_) = true;
        shown_ = 0;
    }
    shown_ += engine().time().unscaledDeltaTime;
    if (shown_ >= kShowSeconds) {
        showing_ = nullptr;
        show({}, 0);
        return;
    }
    // Rises, holds and falls: 0.15 s in gives 0.5, the middle gives 1, and 3.85 s gives 0.5 again.
    const double alpha = std::min({1.0, shown_ / kFadeSeconds, (kShowSeconds - shown_) / kFadeSeconds});
    show(showing_->text, static_cast<float>(alpha));
}

const Lessons::Lesson* Lessons::due() const {
    const Plinthar::GameManager* gm = Plinthar::GameManager::_instance.get();
    if (gm == nullptr || gm->gameState != Plinthar::GameManager::GameState::Started) {
        return nullptr;
    }
    // Obstacles come first: when both lessons are due, the riders' one waits until the other has
    // ended.
    if (!obstaclesTaught_) {
        if (std::any_of(obstacles_.begin(), obstacles_.end(), [](const eng::Ref<Obstacle>& o) {
                const Obstacle* obstacle = o.get();
                return obstacle != nullptr && obstacle->gameObject().activeInHierarchy() && obstacle->isOn();
            })) {
            // The address matters: taught compares it with that of kObstacles, so a pointer to a
            // copy would set the riders' flag.
            return &kObstacles;
        }
    }
    if (!ridersTaught_) {
        const RidersManager* riders = riders_.get();
        if (riders != nullptr && !riders->allRiders.empty()) {
            return &kRiders;
        }
    }
    return nullptr;
}

void Lessons::show(std::string_view text, float alpha) {
    showFaded(panel, label, panelAlpha_, text, alpha);
}
