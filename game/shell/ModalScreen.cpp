/*
 * Ties a screen's place on the ScreenStack to its enabled state, so Back's fallback, deactivating
 * the object, also takes it off through onDisable.
 */
#include "game/shell/ModalScreen.h"

#include "game/shell/ScreenStack.h"
#include "platform/object.h"

void ModalScreen::onEnable() {
    if (ScreenStack* stack = ScreenStack::Instance.get()) {
        stack->Push(gameObject());
    }
}

void ModalScreen::onDisable() {
    if (ScreenStack* stack = ScreenStack::Instance.get()) {
        stack->Remove(gameObject());
    }
}

void ModalScreen::Back() {
    if (back) {
        back();
    } else {
        gameObject().setActive(false);
    }
}
