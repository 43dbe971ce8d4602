/*
 * Keeps the list of open screens and derives the level clock from it. The engine holds its own
 * copy of the time scale, so each change to the list by Push or Remove, or to gameSpeed, is
 * followed by ApplyClock.
 */
#include "game/shell/ScreenStack.h"

#include <algorithm>

#include "game/shell/PlayerOptions.h"
#include "platform/engine.h"

void ScreenStack::awake() {
    if (eng::claimInstanceSlot(Instance, *this)) {
        gameSpeed = Plinthar::CurrentOptions.speedFactor();
        ApplyClock(); // a reload starts with no screen open, whatever the clock was
    }
}

void ScreenStack::prune() {
    std::erase_if(open_, [](const eng::ObjectRef& s) { return !s; });
}

void ScreenStack::Push(eng::GameObject& screen) {
    prune();
    // Taken out before it is appended, so a screen is listed once: with A, B open, pushing A gives
    // B, A.
    std::erase_if(open_, [&](const eng::ObjectRef& s) { return s.get() == &screen; });
    open_.emplace_back(screen);
    ApplyClock();
}

void ScreenStack::Remove(eng::GameObject& screen) {
    // Also drops entries whose object has gone, so Push's separate prune is not needed here.
    std::erase_if(open_, [&](const eng::ObjectRef& s) { return !s || s.get() == &screen; });
    ApplyClock();
}

eng::GameObject* ScreenStack::Front() const {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
        // Entries whose object has gone are skipped, so they neither hide an older screen nor make
        // Empty return false.
        if (eng::GameObject* s = it->get()) {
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

eng::GameObject* ScreenStack::FrontScreen() {
    const ScreenStack* s = Instance.get();
    return s != nullptr ? s->Front() : nullptr;
}

float ScreenStack::LevelClockNow() {
    const ScreenStack* s = Instance.get();
    return s != nullptr ? s->LevelClock() : 1.0f;
}

void ScreenStack::FollowGameSpeed() {
    if (ScreenStack* s = Instance.get()) {
        s->gameSpeed = Plinthar::CurrentOptions.speedFactor();
        s->ApplyClock();
    }
}
