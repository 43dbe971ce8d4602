#pragma once
// The screens without a pointer: Tab and Shift+Tab (or a controller's right and left shoulder
// buttons) go forward and back through the controls of the screen in front, Enter, Space and a controller's A
// use the focused one as a tap would, and on a modal screen the arrow keys and the D-pad move the focus (and
// a focused slider that is no switch by a tenth of its range with left and right). Escape and a controller's
// B go back, through SettingsKey.
//
// While no modal screen is open the arrow keys and the D-pad steer the train, so the game's own
// canvas takes the focus by Tab only and starts with none: Tab reaches the settings and the level
// path buttons, and Enter opens them.
//
// The focus itself, its reading order and its ring are the engine's interface's; this component
// tells it which screens are open and which keys do what.

#include <string_view>

#include "platform/component.h"
#include "platform/ref.h"

class FocusKeys : public eng::ComponentOf<FocusKeys> {
public:
    eng::ObjectRef playScreen; // the game's canvas, under every modal screen

    void awake() override;
    void onDestroy() override;
    void update() override;

    void visitRefs(eng::RefVisitor& v) override { v(playScreen); }

private:
    void press(std::string_view key);
};
