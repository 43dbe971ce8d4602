#pragma once
// A UI slider used as an on/off switch for one player setting. On waking it shows the stored value;
// the slider's value-changed notification (bound to Set in the scene) stores and applies a new one.
// Flip turns it over as a tap does, also while its screen has never been shown.

#include "game/shell/VQSettings.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace eng {
class Slider;
}

namespace Plinthar {

class VQSwitchToggle : public eng::ComponentOf<VQSwitchToggle> {
public:
    VQSettings::Setting setting = VQSettings::SoundFX;
    eng::Ref<eng::Slider> slider; // the slider on this switch's own object, found on waking

    void awake() override;
    void visitRefs(eng::RefVisitor& v) override { v(slider); }

    void Set(float newValue);
    // Turns the setting over through the slider, so the change is stored like a tap on it; the
    // setting's new value (0 or 1).
    float Flip();

private:
    const char* storeKey() const;
    // Logs a setting outside the enumeration; true when the setting is one we know.
    bool knownSetting() const;
};

} // namespace Plinthar
