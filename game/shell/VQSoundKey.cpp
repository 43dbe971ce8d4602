/*
 * Flips the sound switch when its key goes down and shows the resulting state as a notice; without
 * a switch, no notice appears either.
 */
#include "game/shell/VQSoundKey.h"

#include "game/shell/VQHintLabel.h"
#include "game/shell/VQSwitchToggle.h"
#include "platform/engine.h"

namespace Plinthar {

void VQSoundKey::update() {
    if (!engine().input().GetKeyDown(kKey)) {
        return;
    }
    if (VQSwitchToggle* toggle = soundSwitch.get()) {
        const bool on = toggle->Flip() != 0;
        if (VQHintLabel* n = notice.get()) {
            n->ShowNotice(on ? "SOUND ON" : "SOUND OFF");
        }
    }
}

} // namespace Plinthar
