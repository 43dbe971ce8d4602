#pragma once
// The overlay screens of the interface: the settings, the accessibility options, the controls, the level
// selector and the rating prompt, each a modal screen on the screen stack. Opening a screen activates it and
// puts it in front; closing takes it off the stack, plays its closing state, waits half a second of real time
// (the level clock stands still while a screen is open) and deactivates it (always, even when the
// screen has no animation controller). The
// rating screen opens only once the game has run 5 s of real time, and closing it stores "RateLater".
// It also sets the level label and the level hint. The scene binds its operations to buttons and keys.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/instance_slot.h"
#include "platform/lang.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace eng {
class AnimKey;
class Animator;
class Text;
} // namespace eng

class UIManager : public eng::ComponentOf<UIManager> {
public:
    static inline eng::InstanceSlot<UIManager> Instance;

    eng::Ref<eng::Text> levelLabelText;
    eng::ObjectRef hintTick;
    eng::Ref<eng::Animator> levelHintAnimator;
    eng::Ref<eng::Text> levelHintText;
    eng::ObjectRef settingsScreen;
    eng::ObjectRef rateUsScreen;
    eng::ObjectRef levelSelector;
    eng::ObjectRef accessibilityScreen; // opened from the settings: pace, motion, text size, swipe
    eng::ObjectRef controlsScreen;      // opened from the settings: the keys of each action
    bool screenIsOpen = false;          // from a screen's opening until any screen begins to close

    void awake() override;

    void HintOnWin();
    void ResetHint();
    void UpdateLevelLabel(int32_t number);
    void UpdateLevelHint(const eng::Message& hint);
    void ShowSettingsScreen();
    void HideSettingsScreen();
    void ShowLevelSelector();
    void HideLevelSelector();
    void ShowAccessibilityScreen();
    void HideAccessibilityScreen();
    void ShowControlsScreen();
    void HideControlsScreen();
    void ShowRateUsScreen();
    void HideRateUsScreen();
    // Whether the screen is playing its closing state (still shown, on its way out).
    bool IsClosing(const eng::ObjectRef& screen) const;

    void visitRefs(eng::RefVisitor& v) override {
        v(levelLabelText);
        v(hintTick);
        v(levelHintAnimator);
        v(levelHintText);
        v(settingsScreen);
        v(rateUsScreen);
        v(levelSelector);
        v(accessibilityScreen);
        v(controlsScreen);
    }

private:
    // Plays `outro` on the screen's own animation controller, then deactivates the screen 0.5 s later.
    eng::Routine Close(eng::ObjectRef screen, eng::AnimKey outro);

    std::vector<eng::ObjectRef> closing_; // the screens whose closing is under way
};
