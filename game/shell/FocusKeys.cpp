/*
 * Turns the keys pressed in a frame into focus moves, taps and slider steps on the engine's
 * interface. On waking it gives the interface a callback that lists the play canvas and the open
 * stack screens, and on destruction it replaces that callback with an empty one. In between,
 * update hands each pressed key to press, whose chain tests the keys that work everywhere first
 * and lets the arrows through only while a screen is open.
 */
#include "game/shell/FocusKeys.h"

#include <array>

#include "game/shell/ScreenStack.h"
#include "platform/engine.h"
#include "platform/interface.h"

namespace {

using eng::FocusMove;

struct KeyMove {
    std::string_view key;
    FocusMove move;
};
// The moves a modal screen takes from the arrow keys and the D-pad.
constexpr std::array<KeyMove, 8> kArrows{{{"Up", FocusMove::Up},
                                          {"Down", FocusMove::Down},
                                          {"Left", FocusMove::Left},
                                          {"Right", FocusMove::Right},
                                          {"PadUp", FocusMove::Up},
                                          {"PadDown", FocusMove::Down},
                                          {"PadLeft", FocusMove::Left},
                                          {"PadRight", FocusMove::Right}}};

bool isUse(std::string_view key) {
    return key == "Return" || key == "Keypad Enter" || key == "Space" || key == "PadA";
}

bool isBack(std::string_view key) {
    return key == "Escape" || key == "PadB";
}

} // namespace

void FocusKeys::awake() {
    // The callback outlives this call, so it holds a Ref and adds no screens once that reads null.
    // The play canvas goes in ahead of the stack's screens.
    engine().ui().setFocusScreens([self = eng::Ref<FocusKeys>(this)](std::vector<eng::FocusScreen>& out) {
        const FocusKeys* keys = self.get();
        if (keys == nullptr) {
            return;
        }
        if (eng::GameObject* play = keys->playScreen.get()) {
            out.push_back({play, false});
        }
        if (const ScreenStack* stack = ScreenStack::Instance.get()) {
            for (const eng::ObjectRef& screen : stack->Open()) {
                if (eng::GameObject* o = screen.get()) {
                    out.push_back({o, true});
                }
            }
        }
    });
}

void FocusKeys::onDestroy() {
    engine().ui().setFocusScreens({});
}

void FocusKeys::update() {
    if (engine().input().keysTaken()) {
        return; // the Controls screen waits for a key to bind: that key does nothing else
    }
    for (const std::string& key : engine().input().frame().keysPressed) {
        press(key);
    }
}

void FocusKeys::press(std::string_view key) {
    eng::Interface& ui = engine().ui();
    if (key == "Tab" || key == "PadRB") {
        ui.moveFocus(engine(), FocusMove::Next);
    } else if (key == "Shift+Tab" || key == "PadLB") {
        ui.moveFocus(engine(), FocusMove::Previous);
    } else if (isUse(key)) {
        ui.activateFocused(engine());
    } else if (isBack(key)) {
        ui.showFocusRing(); // SettingsKey goes back; the screen behind shows where the focus is
    } else if (ScreenStack::AnyOpen()) {
        for (const KeyMove& arrow : kArrows) {
            if (arrow.key != key) {
                continue;
            }
            const bool sideways = arrow.move == FocusMove::Left || arrow.move == FocusMove::Right;
            // Left and right go to a focused slider first: PadLeft asks for a step of -1, and only
            // if stepFocusedSlider returns false does the focus move left instead. Up and down
            // never reach the slider, because !sideways ends the test early.
            if (!sideways || !ui.stepFocusedSlider(engine(), arrow.move == FocusMove::Left ? -1 : 1)) {
                ui.moveFocus(engine(), arrow.move);
            }
        }
    }
}
