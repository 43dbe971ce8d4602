/*
 * Chooses each frame what one faded line of text shows: a notice still running, else the steering
 * hint, else nothing. update counts a turn before refresh reads the count, so the turn that
 * completes the learning removes the hint in the same frame. Notices run on real time and the hint
 * on level time, and both reach the panel through show.
 */
#include "game/shell/HintLabel.h"

#include <algorithm>

#include "game/flow/GameManager.h"
#include "game/shell/OnboardingManager.h"
#include "game/shell/ScreenStack.h"
#include "game/shell/panel_fade.h"
#include "game/train/SnakeManager.h"
#include "platform/engine.h"
#include "platform/ui.h"

void HintLabel::awake() {
    if (const eng::Image* p = panel.get()) {
        panelAlpha_ = p->color.a;
    }
}

void HintLabel::update() {
    countTurn();
    refresh();
}

void HintLabel::countTurn() {
    const Plinthar::SnakeManager* sm = follower.get();
    const Plinthar::GameManager* gm = Plinthar::GameManager::_instance.get();
    if (sm == nullptr) {
        return;
    }
    const int heading = static_cast<int>(sm->currentDirection);
    const bool turned = lastHeading_ >= 0 && heading != lastHeading_;
    // Kept up to date even when the turn is not counted, so a turn made outside play is not taken
    // for the player's once play starts.
    lastHeading_ = heading;
    // only the player's own turns: the drive to the station turns the train by itself
    if (!turned || gm == nullptr || gm->gameState != Plinthar::GameManager::GameState::Started) {
        return;
    }
    eng::Prefs& prefs = engine().prefs();
    const int32_t made = prefs.GetInt(kTurnsKey);
    if (made < kTurnsToLearn) {
        prefs.SetInt(kTurnsKey, made + 1);
    }
}

void HintLabel::ShowNotice(std::string_view text, double seconds) {
    notice_ = text;
    noticeSeconds_ = seconds;
    noticeSince_ = engine().time().realtimeSinceStartup;
    refresh(); // at once, whichever of the two steps first in this frame
}

void HintLabel::refresh() {
    const eng::Time& time = engine().time();
    const double shown = time.realtimeSinceStartup - noticeSince_;
    if (!notice_.empty() && shown >= 0 && shown < noticeSeconds_) {
        // Full until the last 0.3 s, then falling: a 1.4 s notice at 1.25 s has 0.15 s left, which
        // gives 0.5.
        show(notice_, static_cast<float>(std::min(1.0, (noticeSeconds_ - shown) / kNoticeFadeOut)));
        return;
    }
    const OnboardingManager* tutorial = OnboardingManager::_instance.get();
    // the tutorial shows its own hints, and an open screen has the player's attention
    const bool quiet = (tutorial != nullptr && tutorial->isOnboardingActive) || ScreenStack::AnyOpen();
    const Plinthar::SnakeManager* sm = follower.get();
    // Zero or less during the first 1.5 s, which keeps the hint away; at 1.65 s it is 0.15 and the
    // alpha is 0.5.
    const double waited = time.timeSinceLevelLoad - kSteerHintAfter;
    if (!quiet && sm != nullptr && engine().prefs().GetInt(kTurnsKey) < kTurnsToLearn && waited > 0) {
        show(kSteerHint, static_cast<float>(std::min(1.0, waited / kSteerHintFadeIn)));
        return;
    }
    show({}, 0);
}

void HintLabel::show(std::string_view text, float alpha) {
    showFaded(panel, label, panelAlpha_, text, alpha);
}
