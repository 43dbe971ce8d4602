/*
 * Picks one line of text for a panel on every refresh: a recent notice wins, then the steering
 * hint while the follower is Idle, and otherwise the panel is hidden. ShowNotice stores a text
 * with its time, refresh works out text and alpha, and show applies them.
 */
#include "game/shell/VQHintLabel.h"

#include <algorithm>

#include "game/train/SnakeManager.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace Plinthar {

void VQHintLabel::awake() {
    if (const eng::Image* p = panel.get()) {
        // Kept before show overwrites the panel's alpha, so fades scale the original opacity: 0.8
        // at half fade gives 0.4.
        panelAlpha_ = p->color.a;
    }
}

void VQHintLabel::update() {
    refresh();
}

void VQHintLabel::ShowNotice(std::string_view text) {
    notice_ = text;
    noticeSince_ = engine().time().realtimeSinceStartup;
    refresh(); // at once, whichever of the two steps first in this frame
}

void VQHintLabel::refresh() {
    const eng::Time& time = engine().time();
    const double shown = time.realtimeSinceStartup - noticeSince_;
    if (!notice_.empty() && shown >= 0 && shown < kNoticeSeconds) {
        // Full strength until the last kNoticeFadeOut seconds, then a straight fall; with half of
        // that time left, alpha is 0.5.
        show(notice_, static_cast<float>(std::min(1.0, (kNoticeSeconds - shown) / kNoticeFadeOut)));
        return;
    }
    const SnakeManager* sm = follower.get();
    const double waited = time.timeSinceLevelLoad - kSteerHintAfter;
    if (sm != nullptr && sm->currentDirection == SnakeManager::Direction::Idle && waited > 0) {
        show(kSteerHint, static_cast<float>(std::min(1.0, waited / kSteerHintFadeIn)));
        return;
    }
    show({}, 0);
}

void VQHintLabel::show(std::string_view text, float alpha) {
    eng::Image* p = panel.get();
    if (p == nullptr) {
        return;
    }
    eng::GameObject& o = p->gameObject();
    if (alpha <= 0) {
        if (o.activeSelf()) {
            o.setActive(false);
        }
        return;
    }
    if (!o.activeSelf()) {
        o.setActive(true);
    }
    p->color.a = panelAlpha_ * alpha;
    if (eng::Text* t = label.get()) {
        if (t->text != text) {
            t->text = text;
        }
        t->color.a = alpha;
    }
}

} // namespace Plinthar
