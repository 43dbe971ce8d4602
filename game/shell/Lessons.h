#pragma once
// The lessons a newcomer gets once each, as the thing they are about first comes up: the first
// level with obstacles says that striped blocks stop the train, the first rider to board says that
// passengers ride to the station. A lesson is stored as shown the moment it shows, so neither a
// restart nor a new run brings it back. It stands above the board on a panel that lets taps
// through, for a few seconds of real time; it waits while the tutorial shows its own hints or a
// screen is open, and it takes no keys.

#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/lang.h"
#include "platform/ref.h"

namespace eng {
class Image;
class Text;
} // namespace eng

class Obstacle;
class RidersManager;

class Lessons : public eng::ComponentOf<Lessons> {
public:
    struct Lesson {
        const char* key; // the stored flag: 1 once it has shown
        const char* text;
    };
    static constexpr Lesson kObstacles{"HintObstaclesShown", eng::N_("Striped blocks stop the train")};
    static constexpr Lesson kRiders{"HintRidersShown", eng::N_("Passengers ride to the station")};
    static constexpr double kShowSeconds = 4.0; // real seconds, not counting a wait behind a screen
    static constexpr double kFadeSeconds = 0.3;

    eng::Ref<eng::Image> panel; // its colour's alpha as the scene sets it is the alpha at full show
    eng::Ref<eng::Text> label;  // under the panel

    void awake() override;
    void start() override;
    void update() override;
    void visitRefs(eng::RefVisitor& v) override {
        v(panel);
        v(label);
        v(obstacles_);
        v(riders_);
    }

private:
    // The lesson whose moment has come and that has not shown yet, or null.
    const Lesson* due() const;
    void show(std::string_view text, float alpha);

    std::vector<eng::Ref<Obstacle>> obstacles_; // found once: a frame that only waits finds nothing
    eng::Ref<RidersManager> riders_;
    // Whether each lesson has shown, read from the store once at the start and kept with it: a frame
    // that only waits reads nothing.
    bool obstaclesTaught_ = false;
    bool ridersTaught_ = false;
    bool& taught(const Lesson& lesson) { return &lesson == &kObstacles ? obstaclesTaught_ : ridersTaught_; }
    const Lesson* showing_ = nullptr;
    double shown_ = 0; // real seconds it has been on screen
    float panelAlpha_ = 1;
};
