#pragma once
// Escape opens the settings screen and closes it again, as the gear button and the screen's CLOSE
// button do, through the screens manager. It does nothing while a win or a loss is under way (the
// game canvas, with the gear button, is hidden then) or while the screen is closing.

#include "platform/component.h"

class SettingsKey : public eng::ComponentOf<SettingsKey> {
public:
    static constexpr const char* kKey = "Escape";

    void update() override;
};
