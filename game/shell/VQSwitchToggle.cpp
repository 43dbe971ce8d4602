#include "game/shell/VQSwitchToggle.h"

#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/numbers.h"
#include "platform/ui.h"

namespace Plinthar {

bool VQSwitchToggle::knownSetting() const {
    if (setting == VQSettings::SoundFX || setting == VQSettings::Vibrations) {
        return true;
    }
    engine().Log("Switch setting out of range: " + std::to_string(static_cast<int32_t>(setting)),
                 eng::LogLevel::Warning);
    return false;
}

void VQSwitchToggle::awake() {
    slider = gameObject().getComponent<eng::Slider>();
    if (!knownSetting()) {
        return;
    }
    int32_t stored = engine().prefs().GetInt(storeKey(), 1);
    // Through the ordinary setter, so the listeners (Set among them) hear a change.
    if (eng::Slider* s = slider.get()) {
        s->setValue(static_cast<float>(stored));
    }
}

const char* VQSwitchToggle::storeKey() const {
    return setting == VQSettings::Vibrations ? VQSettings::kVibrationsKey : VQSettings::kSoundFxKey;
}

float VQSwitchToggle::Flip() {
    eng::Slider* s = gameObject().getComponent<eng::Slider>();
    if (s == nullptr) {
        return 0;
    }
    // A switch on a screen that was never opened has not woken, so its slider does not show the
    // stored value yet: the stored value is what the player has then.
    const bool woken = slider.get() != nullptr;
    const float current = woken ? s->value() : (engine().prefs().GetInt(storeKey(), 1) != 0 ? 1.0f : 0.0f);
    const float target = current != 0 ? 0.0f : 1.0f;
    const float before = s->value();
    s->setValue(target);
    if (before == target) {
        Set(target); // the slider showed the new value already, so it told no one
    }
    return target;
}

void VQSwitchToggle::Set(float newValue) {
    if (!knownSetting()) {
        return;
    }
    // Something that is not a number counts as off rather than reaching the volume or the store.
    float value = std::isnan(newValue) ? 0.0f : newValue;
    eng::Prefs& prefs = engine().prefs();
    if (setting == VQSettings::Vibrations) {
        VQSettings::VibrationsEnabled = value != 0;
        prefs.SetInt(VQSettings::kVibrationsKey, eng::roundHalfEvenToInt(value));
    } else {
        engine().setAudioVolume(value);
        prefs.SetInt(VQSettings::kSoundFxKey, eng::roundHalfEvenToInt(value));
    }
}

} // namespace Plinthar
