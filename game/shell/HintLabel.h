#pragma once
// A short line low on the screen, on a dark panel that never keeps a tap from what lies below. It
// tells a player who has not turned yet in this level how to steer (after 1.5 s, fading in over
// 0.3 s, gone with the first turn; never while the tutorial shows its own hints or a screen is open), and
// shows a notice for 1.4 s, fading over its last 0.3 s; a notice wins over the steering hint while it shows.
// The panel's object is shown only while there is something to read.

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/ref.h"

namespace eng {
class Image;
class Text;
} // namespace eng

namespace Plinthar {
class SnakeManager;
}

class HintLabel : public eng::ComponentOf<HintLabel> {
public:
    static constexpr const char* kSteerHint = "Drag to steer";
    static constexpr double kSteerHintAfter = 1.5; // game seconds of the level without a turn
    static constexpr double kSteerHintFadeIn = 0.3;
    static constexpr double kNoticeSeconds = 1.4; // real seconds
    static constexpr double kNoticeFadeOut = 0.3;

    eng::Ref<eng::Image> panel; // its colour's alpha as the scene sets it is the alpha at full show
    eng::Ref<eng::Text> label;  // under the panel
    eng::Ref<Plinthar::SnakeManager> follower;

    void awake() override;
    void update() override;
    void visitRefs(eng::RefVisitor& v) override {
        v(panel);
        v(label);
        v(follower);
    }

    // Shows `text` for `seconds` of real time (fading over the last 0.3 s).
    void ShowNotice(std::string_view text, double seconds = kNoticeSeconds);

private:
    void refresh();
    void show(std::string_view text, float alpha);

    std::string notice_;
    double noticeSince_ = 0;
    double noticeSeconds_ = kNoticeSeconds;
    float panelAlpha_ = 1;
};
