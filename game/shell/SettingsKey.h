#pragma once
// Escape opens the settings screen and closes it again, as the gear button and the screen's CLOSE
// button do, through the screens manager. A rating prompt or the level path in front is closed first
// (as its LATER or CLOSE button would). It does nothing while a win or a loss is under way (the game
// canvas, with the gear button, is hidden then) or to a screen that is already closing.

#include "platform/component.h"

class SettingsKey : public eng::ComponentOf<SettingsKey> {
public:
    static constexpr const char* kKey = "Escape";

    void update() override;
};
