#pragma once
// Keeps the interface laid out for the player's text size (100, 125 or 150 percent): at the start of
// every load, and in the frame the option changes (the settings screen stores it), before anything
// is drawn, so the pointer finds each button where it is then drawn. A screen that opens is laid out
// again with the words it then shows (the Controls screen's keys, a value beside its slider), since
// how much room a label needs depends on its text. Nothing is done while the size is the scene's own.

#include <vector>

#include "platform/component.h"
#include "platform/interface.h"
#include "platform/ui.h"

class TextSize : public eng::ComponentOf<TextSize> {
public:
    void start() override;
    void update() override;

private:
    float laidOutFor_ = 1; // the scene is built at 100 percent
    eng::CanvasList canvasList_;
    std::vector<const eng::Canvas*> shown_, laidOutWith_; // the canvases shown now and at the layout
};
