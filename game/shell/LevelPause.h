#pragma once
// A level stands still while a screen is open over it: the settings, the level selector, the rating
// prompt and the pause screen, a closing one included. The train and its wagons hold their places,
// the blocks' lifetimes stop and swipes are not read; closing the screen goes on where it was. It is
// a flag of its own: the game state and the time scale stay as they are (the tutorial and the drive
// to the station read the state, the screens' outros wait in game time).
//
// P opens and closes the pause screen; the Pause key opens it (the window sends that key when it
// comes back from the background, so a player never comes back to a train already moving). Neither
// acts while a win or a loss is under way, nor while another screen is open.

#include <vector>

#include "platform/component.h"
#include "platform/instance_slot.h"
#include "platform/ref.h"

class LevelPause : public eng::ComponentOf<LevelPause> {
public:
    static constexpr const char* kToggleKey = "P";
    static constexpr const char* kPauseKey = "Pause";

    static inline eng::InstanceSlot<LevelPause> Instance;

    std::vector<eng::ObjectRef> screens; // every screen that stands the level still while active
    eng::ObjectRef pauseScreen;          // one of them: "Paused", with its resume tap

    void awake() override;
    void update() override;

    // Whether a screen stands the level still now.
    bool IsLevelPaused() const;
    // The same through the instance slot (false when the scene has none).
    static bool LevelPaused();

    void Pause();
    void Resume();

    void visitRefs(eng::RefVisitor& v) override {
        v(screens);
        v(pauseScreen);
    }
};
