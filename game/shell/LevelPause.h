#pragma once
// The pause: a modal screen ("Paused", with its resume tap) that stops the level like every screen on
// the screen stack, in every phase of a level: in play, on the loss panel and during the drive to
// the station.
//
// The pause key (P, the player's key for it, the controller's Start) opens and closes the pause
// screen; the Pause key opens it (the window sends that key when it comes back from the background,
// so a player never comes back to a train already moving). With another screen open the level
// stands still already, and neither key opens the pause over it.

#include "platform/component.h"
#include "platform/instance_slot.h"
#include "platform/ref.h"

class LevelPause : public eng::ComponentOf<LevelPause> {
public:
    static constexpr const char* kPauseKey = "Pause";

    static inline eng::InstanceSlot<LevelPause> Instance;

    eng::ObjectRef pauseScreen; // a modal screen: "Paused", with its resume tap

    void awake() override;
    void update() override;

    void Pause();
    void Resume();

    void visitRefs(eng::RefVisitor& v) override { v(pauseScreen); }
};
