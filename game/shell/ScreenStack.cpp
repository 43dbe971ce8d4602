#include "game/shell/ScreenStack.h"

#include <algorithm>

#include "game/shell/ModalScreen.h"
#include "platform/engine.h"

void ScreenStack::awake() {
    if (eng::claimInstanceSlot(Instance, *this)) {
        ApplyClock(); // a reload starts with no screen open, whatever the clock was
    }
}

void ScreenStack::prune() {
    std::erase_if(open_, [](const eng::Ref<ModalScreen>& s) { return !s; });
}

void ScreenStack::Push(ModalScreen& screen) {
    prune();
    std::erase_if(open_, [&](const eng::Ref<ModalScreen>& s) { return s.refersTo(&screen); });
    open_.emplace_back(&screen);
    ApplyClock();
}

void ScreenStack::Remove(ModalScreen& screen) {
    std::erase_if(open_, [&](const eng::Ref<ModalScreen>& s) { return !s || s.refersTo(&screen); });
    ApplyClock();
}

ModalScreen* ScreenStack::Front() const {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
        if (ModalScreen* s = it->get()) {
            return s;
        }
    }
    return nullptr;
}

bool ScreenStack::Empty() const {
    return Front() == nullptr;
}

void ScreenStack::ApplyClock() {
    engine().time().timeScale = LevelClock();
}

bool ScreenStack::AnyOpen() {
    const ScreenStack* s = Instance.get();
    return s != nullptr && !s->Empty();
}

ModalScreen* ScreenStack::FrontScreen() {
    const ScreenStack* s = Instance.get();
    return s != nullptr ? s->Front() : nullptr;
}

float ScreenStack::LevelClockNow() {
    const ScreenStack* s = Instance.get();
    return s != nullptr ? s->LevelClock() : 1.0f;
}
