#pragma once
// The sound key (M, or the player's key for it) turns the sound on or off through the settings screen's sound
// switch, so the change is stored as a tap on the switch would store it, and the player is told which it is
// now.

#include "platform/component.h"
#include "platform/ref.h"

namespace Plinthar {
class VQSwitchToggle;
}
class HintLabel;

class SoundKey : public eng::ComponentOf<SoundKey> {
public:
    eng::Ref<Plinthar::VQSwitchToggle> soundSwitch;
    eng::Ref<HintLabel> notice; // where "SOUND ON" or "SOUND OFF" shows

    void update() override;
    void visitRefs(eng::RefVisitor& v) override {
        v(soundSwitch);
        v(notice);
    }
};
