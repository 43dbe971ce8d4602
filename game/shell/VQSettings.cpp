/*
 * Reads the stored player settings on waking and hands them to the engine: options, effects gain,
 * key bindings, language and sound. Only the instance that claims the slot does so.
 */
#include "game/shell/VQSettings.h"

#include <string>

#include "game/shell/KeyBindings.h"
#include "game/shell/LanguageChooser.h"
#include "game/shell/PlayerOptions.h"
#include "platform/engine.h"
#include "platform/instance_slot.h"
#include "platform/numbers.h"

namespace Plinthar {

void VQSettings::awake() {
    if (!eng::claimInstanceSlot(Instance, *this)) {
        return;
    }

    eng::Prefs& prefs = engine().prefs();
    // With nothing stored the default 1 turns vibrations on, although the static flag starts as
    // false.
    VibrationsEnabled = prefs.GetInt(kVibrationsKey, 1) != 0;
    // RunOverrides are laid over the stored options first, because the effects gain below is taken
    // from the combined result.
    CurrentOptions = PlayerOptions::Read(prefs).with(RunOverrides);
    engine().setEffectsGain(CurrentOptions.effectsGain());
    KeyBindings::Read(prefs).Apply(engine().input());
    ApplyLanguage(engine());
    engine().Log("Stored SettingsSoundFx (default 1): " + std::to_string(prefs.GetInt(kSoundFxKey, 1)),
                 eng::LogLevel::Info);
    // Waking only ever mutes; sound comes back on through the switch.
    if (prefs.GetInt(kSoundFxKey, 1) != 0) {
        return;
    }
    engine().Log("Global audio volume: " + eng::formatShortest(engine().audioVolume()), eng::LogLevel::Info);
    engine().setAudioVolume(0);
}

} // namespace Plinthar
