#pragma once
// Keeps the interface laid out for the player's text size (100, 125 or 150 percent): at the start of
// every load, and in the frame the option changes (the settings screen stores it), before anything
// is drawn, so the pointer finds each button where it is then drawn. Nothing is done while the size
// is the scene's own.

#include "platform/component.h"

class TextSize : public eng::ComponentOf<TextSize> {
public:
    void start() override;
    void update() override;

private:
    float laidOutFor_ = 1; // the scene is built at 100 percent
};
