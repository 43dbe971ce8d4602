#pragma once
// A scenery pedestrian: every few seconds it picks one of its points of interest and walks there
// with its navigation agent, and its animation follows how fast the agent goes. Scene bindings can
// stop it in a pose, let it walk on, or fire an animation trigger.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace eng {
class AnimKey;
class Animator;
class NavAgent;
} // namespace eng

namespace Plinthar {

class NPC : public eng::ComponentOf<NPC> {
public:
    eng::ObjectRef thisTransofrm; // kept: set in the start step, not used further
    eng::Ref<eng::NavAgent> thisAgent;
    float walkSpeed = 2;
    float runSpeed = 4; // kept: the game does not read it
    std::vector<eng::ObjectRef> pointsOfInterest;
    eng::Ref<eng::Animator> animator;
    float minDecisionDelay = 2;
    float maxDecisionDelay = 4;
    float decisionDelay = 0;
    float minSpeed = 2; // kept: the game does not read it
    float maxSpeed = 4; // kept: the game does not read it
    float speed = 0;    // kept: the game does not read it
    float panic = 0;    // kept: the game does not read it

    void start() override;
    void update() override;

    void StopToPose(eng::AnimKey poseAnimation);
    void ContinueWalk(eng::AnimKey moveAnimation);
    void TriggerAnimation(eng::AnimKey trigger);

    void visitRefs(eng::RefVisitor& v) override {
        v(thisTransofrm);
        v(thisAgent);
        v(pointsOfInterest);
        v(animator);
    }

private:
    void DelayDecision(float minValue, float maxValue);
    void setAgentSpeed(float value);
};

} // namespace Plinthar
