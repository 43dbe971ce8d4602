#pragma once
// Escape opens the settings screen and closes it again, as the gear button and the screen's CLOSE
// button do. The screen is the one the controller knows.

#include "platform/component.h"

namespace Plinthar {

class VQSettingsKey : public eng::ComponentOf<VQSettingsKey> {
public:
    static constexpr const char* kKey = "Escape";

    void update() override;
};

} // namespace Plinthar
