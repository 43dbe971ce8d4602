/*
 * Turns one key press into a flip of the sound switch, then words the notice from the value the
 * flip returns.
 */
#include "game/shell/SoundKey.h"

#include "game/shell/HintLabel.h"
#include "game/shell/KeyBindings.h"
#include "game/shell/VQSwitchToggle.h"
#include "platform/engine.h"
#include "platform/lang.h"

void SoundKey::update() {
    if (!engine().input().GetActionDown(
            Plinthar::KeyBindings::Info(Plinthar::KeyBindings::Action::Sound).name)) {
        return;
    }
    if (Plinthar::VQSwitchToggle* toggle = soundSwitch.get()) {
        const bool on = toggle->Flip() != 0;
        // The flip stands even when no label is bound; only the notice is left out.
        if (HintLabel* n = notice.get()) {
            n->ShowNotice(on ? eng::N_("SOUND ON") : eng::N_("SOUND OFF"));
        }
    }
}
