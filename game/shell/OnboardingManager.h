#pragma once
// The guided first level. One routine, on a manager that survives scene loads: the first hint until
// the locomotive has driven up, then on row 5 the game waits with the locomotive at (0, 5) and the
// first block beside it while the second hint asks for a tap, which turns the train right; the
// tutorial ends, and says so to analytics once, when level 2 is stored. While it is active the
// steering takes only upward swipes (and the tap of its second part), and on level 1 the first
// block is placed by the tutorial.
//
// The routine reads the controller and the locomotive afresh at every check (after a reload they
// are the new scene's); a check that finds either missing is "not yet". Every wait also ends the
// tutorial once the stored level is 2 or more, so a level that jumps past 2 never leaves the
// steering restricted and no later level pauses on row 5.

#include <cstdint>

#include "platform/component.h"
#include "platform/instance_slot.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"

class OnboardingManager : public eng::ComponentOf<OnboardingManager> {
public:
    static inline eng::InstanceSlot<OnboardingManager> _instance;

    bool isOnboardingActive = false;
    // The hints: children of the manager's own object, so they live as long as it does.
    eng::ObjectRef part1;
    eng::ObjectRef part2;
    eng::ObjectRef part3; // kept interface: no part 3 or 4 is ever shown
    eng::ObjectRef part4;
    eng::Vec2 onBoardingBlockSpawnPos{2, 5}; // kept interface: the block goes where the routine says
    bool part2Started = false;
    int32_t currentPart = 1; // 1, 2 while the tap is awaited, 3 once the player answered, 99 after

    void awake() override;
    void start() override;
    // Starts the tutorial routine on this manager.
    void StartOnBoarding();

    void visitRefs(eng::RefVisitor& v) override {
        v(part1);
        v(part2);
        v(part3);
        v(part4);
    }

private:
    eng::Routine Tutorial();
    bool levelPassed() const; // the level loaded is 2 or more
    bool trainPosition(eng::Vec3& out) const;
    void finish();

    bool finishedSent_ = false;
};
