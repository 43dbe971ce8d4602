#pragma once
// A short line below the board, on a dark panel that never keeps a tap from what lies below. It
// tells a newcomer how to steer until they have made five turns in all (the count is stored, so a
// restart or a new run does not start it again): after 1.5 s of a level, fading in over 0.3 s, never
// while the tutorial shows its own hints or a screen is open. It also shows a notice for 1.4 s,
// fading over its last 0.3 s; a notice wins over the steering hint while it shows. The panel's object
// is shown only while there is something to read.

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/lang.h"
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
    static constexpr const char* kSteerHint = eng::N_("Drag to steer");
    static constexpr const char* kTurnsKey = "SteerTurnsMade"; // turns made in all, up to kTurnsToLearn
    static constexpr int kTurnsToLearn = 5;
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
    // Counts a turn the player made since the last frame, while the count is still short.
    void countTurn();
    void show(std::string_view text, float alpha);

    std::string notice_;
    double noticeSince_ = 0;
    double noticeSeconds_ = kNoticeSeconds;
    float panelAlpha_ = 1;
    int lastHeading_ = -1; // the train's heading in the last frame, -1 before the first
};
