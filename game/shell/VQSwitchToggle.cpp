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
    const char* key =
        setting == VQSettings::Vibrations ? VQSettings::kVibrationsKey : VQSettings::kSoundFxKey;
    int32_t stored = engine().prefs().GetInt(key, 1);
    // Through the ordinary setter, so the listeners (Set among them) hear a change.
    if (eng::Slider* s = slider.get()) {
        s->setValue(static_cast<float>(stored));
    }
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
