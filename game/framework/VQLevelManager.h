#pragma once
// The level side of the progress framework: the stored level number and catalogue index, a progress
// bar that is an animation placed at a point of its "Progress" clip, its own win and loss screens
// that move on to the next level or restart, and coin payouts with a streak bonus through a coin
// counter and the framework's sound bank.

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/instance_slot.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace eng {
class Animator;
class Text;
} // namespace eng

namespace Plinthar {

class VQResource;

class VQLevelManager : public eng::ComponentOf<VQLevelManager> {
public:
    static inline eng::InstanceSlot<VQLevelManager> Instance;

    int32_t levelIndex = 0; // read in the wake step
    int32_t level = 0;      // read in the wake step
    eng::ObjectRef gameCanvas;
    eng::Ref<eng::Text> levelText;
    eng::Ref<eng::Animator> progressBar; // states "Progress", "Complete", "Failed"
    float progressValue = 0;             // where the bar stands: a normalized time of "Progress"
    float progressTargetValue = 0;       // where it moves to
    float progressValueMax = 1;          // the value that counts as complete
    eng::Ref<VQResource> coinResource;
    int32_t coinRow = 5;           // coins for one cleared row
    int32_t perfectMultiplier = 2; // for a perfect clear
    int32_t streak = 1;            // multiplies the payout and picks the clear-row sound
    eng::ObjectRef winCanvas;
    eng::ObjectRef winEffect;
    eng::ObjectRef loseCanvas;
    bool isGameRunning = false; // the bar moves only while this is true
    std::string playerPrefs_LevelIndex = "LEVELINDEX";
    std::string playerPrefs_Level = "LEVEL";

    void awake() override;
    void update() override;
    void registerCalls(eng::CallTable& t) override;
    void visitRefs(eng::RefVisitor& v) override;

    void SetupProgressBar(float maxValue);
    // Moves the bar toward 1 - value / progressValueMax: `value` is what is left to do.
    void UpdateProgressBar(float value);
    // The manager's own end of a level; the caller starts them on this component.
    eng::Routine Win();
    eng::Routine Lose();
    eng::Routine UpdateProgressBarComplete();
    eng::Routine UpdateProgressBarFailed();
    void NextLevel();
    void RestartLevel();
    void RestartFromScratch();
    // Kept interface: does nothing.
    void LoadLevel();
    void CollectCoins(eng::Vec3 rowPosition, bool isPerfect);
    void ResetStreak();

private:
    // What the scene left out, each said once and then skipped quietly.
    enum class Missing : uint8_t {
        Bar,
        Maximum,
        Counter,
        Target,
        Sound,
        Camera,
        WinEffect,
        WinScreen,
        LoseScreen
    };
    bool present(bool there, Missing what, const char* line);
    eng::Animator* bar();
    void show(const eng::ObjectRef& o, bool on, Missing what, const char* line);
    void reload();

    uint32_t said_ = 0;
};

} // namespace Plinthar
