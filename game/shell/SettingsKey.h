#pragma once
// Escape (or the player's key for the settings, or the controller's Back or B) goes to the screen in
// front first: it closes the front modal screen as its own way back would (CLOSE, or LATER on the
// rating prompt, or a tap on the pause), and opens the settings, as the gear button does, when no
// modal screen is open, in every phase of a level.

#include "platform/component.h"

class SettingsKey : public eng::ComponentOf<SettingsKey> {
public:
    static constexpr const char* kPadKey = "PadB"; // a controller's way back, on every screen

    void update() override;
};
