#pragma once
// One row of the settings screen for a player option beyond the two switches: a chooser (a button whose
// caption shows the value; a press moves to the next value, wrapping), a switch or a slider. Each time
// the screen opens it shows the value in force; a change is stored and put in force at once.

#include <cstdint>

#include "platform/component.h"
#include "platform/lang.h"
#include "platform/ref.h"

namespace eng {
class Slider;
class Text;
} // namespace eng

namespace Plinthar {

class OptionControl : public eng::ComponentOf<OptionControl> {
public:
    enum class Option : uint8_t { GameSpeed, TextSize, SwipeDistance, ReducedMotion, SfxVolume };

    Option option = Option::GameSpeed;
    eng::Ref<eng::Text> valueText; // the chooser's caption, or the label beside the slider
    eng::Ref<eng::Slider> slider;  // the switch or the slider (none for a chooser)

    void onEnable() override;
    void visitRefs(eng::RefVisitor& v) override {
        v(valueText);
        v(slider);
    }

    // A chooser's press: the next value of its option, after the last the first.
    void Next();
    // The slider's or switch's new value (its listener); the value in force again changes nothing.
    void Set(float value);

    // The option's value in force, and how its row shows it ("85 %", "NORMAL", "40").
    static int32_t valueOf(Option option);
    static eng::Message caption(Option option, int32_t value);

private:
    void store(int32_t value);
    void show();
};

} // namespace Plinthar
