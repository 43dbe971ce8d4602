#include "game/shell/ModalScreen.h"

#include "game/shell/ScreenStack.h"
#include "platform/object.h"

void ModalScreen::onEnable() {
    if (ScreenStack* stack = ScreenStack::Instance.get()) {
        stack->Push(*this);
    }
}

void ModalScreen::onDisable() {
    if (ScreenStack* stack = ScreenStack::Instance.get()) {
        stack->Remove(*this);
    }
}

void ModalScreen::Back() {
    if (back) {
        back();
    } else {
        gameObject().setActive(false);
    }
}
