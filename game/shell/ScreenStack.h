#pragma once
// The modal screens open over the level, in the order they were opened: the last one is in front.
// A screen is on the stack from its opening until its closing begins (its outro then plays over a
// level that goes on). The level clock is the engine's time scale: the game-speed factor while the
// stack is empty, 0 while it is not, so the fixed steps, the train, the blocks' lifetimes and every
// routine and scheduled call that waits in game time stand still behind a screen. What belongs to
// the screens waits in real time.

#include <vector>

#include "platform/component.h"
#include "platform/instance_slot.h"
#include "platform/ref.h"

class ScreenStack : public eng::ComponentOf<ScreenStack> {
public:
    static inline eng::InstanceSlot<ScreenStack> Instance;

    float gameSpeed = 1; // the level clock's rate while no screen is open: the player's game speed

    // Takes the game speed in force (read by VQSettings, which wakes before the stack).
    void awake() override;

    // The stack holds the screens' objects (each with its ModalScreen). Opening puts a screen in
    // front (again, when it was open already); closing takes it off.
    void Push(eng::GameObject& screen);
    void Remove(eng::GameObject& screen);

    eng::GameObject* Front() const;
    bool Empty() const;
    // The open screens, oldest first; a screen whose object went reads as empty until the next change.
    const std::vector<eng::ObjectRef>& Open() const { return open_; }
    // The time scale the level runs at now: the game speed, or 0 while a screen is open.
    float LevelClock() const { return Empty() ? gameSpeed : 0.0f; }
    // Sets the engine's time scale to the level clock.
    void ApplyClock();

    // The same through the instance slot: with no stack in the scene, nothing is open.
    static bool AnyOpen();
    static eng::GameObject* FrontScreen();
    static float LevelClockNow(); // 1 with no stack in the scene
    // Takes the game speed in force again after the player changed it, and sets the clock.
    static void FollowGameSpeed();

private:
    void prune();

    std::vector<eng::ObjectRef> open_; // oldest first
};
