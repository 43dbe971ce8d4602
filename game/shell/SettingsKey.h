#pragma once
// Escape opens the settings screen and closes it again, as the gear button and the screen's CLOSE
// button do. The screen is the one the controller knows.

#include "platform/component.h"

class SettingsKey : public eng::ComponentOf<SettingsKey> {
public:
    static constexpr const char* kKey = "Escape";

    void update() override;
};
