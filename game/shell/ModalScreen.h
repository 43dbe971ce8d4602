#pragma once
// A screen that opens over the level and stops it: the settings, the level path, the rating prompt,
// the pause, and any such screen added later. Putting this component on the screen's object is all
// it takes: the screen joins the stack of open screens (ScreenStack) when its object becomes active
// and leaves it when its closing begins or its object goes, and while any is open the level clock
// stands still. The front screen (the last opened) takes the keys first.

#include <functional>

#include "platform/component.h"

class ModalScreen : public eng::ComponentOf<ModalScreen> {
public:
    // What Escape does with this screen in front: its own way back (the CLOSE or LATER button).
    // Without one, Escape deactivates the screen.
    std::function<void()> back;

    void onEnable() override;
    void onDisable() override;

    // Escape on the front screen.
    void Back();
};
