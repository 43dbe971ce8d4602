#pragma once
// The player's two switches, sound effects and vibrations, applied once when the scene wakes: the
// vibration flag every haptic pulse checks, and muting when sound is stored off.

#include <cstdint>

#include "platform/component.h"
#include "platform/instance_slot.h"
#include "platform/ref.h"

namespace Plinthar {

class VQSettings : public eng::ComponentOf<VQSettings> {
public:
    // A fixed underlying type keeps a stray value from the scene (say 7) a valid, checkable value.
    enum Setting : int32_t { SoundFX = 0, Vibrations = 1 };

    static constexpr const char* kSoundFxKey = "SettingsSoundFx";
    static constexpr const char* kVibrationsKey = "SettingsVibrations";

    static inline eng::InstanceSlot<VQSettings> Instance;
    // True while haptic pulses may play; it keeps its value across scene loads.
    static inline bool VibrationsEnabled = false;

    void awake() override;
};

} // namespace Plinthar
