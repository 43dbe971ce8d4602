/*
 * A countdown paces the walking: the start step draws the first delay, and update runs it down,
 * then draws the next and sends the agent to a random point. The calls for posing, walking on and
 * triggers act on the same agent and animator but leave the countdown running.
 */
#include "game/passengers/NPC.h"
#include "game/scene/anim_states.h"

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/nav.h"

namespace Plinthar {

void NPC::start() {
    thisAgent = gameObject().getComponent<eng::NavAgent>();
    thisTransofrm = gameObject();
    // Drawn from zero, not from the minimum, so walkers that start together do not all set off
    // together.
    decisionDelay = engine().random().range(0.0f, maxDecisionDelay);
}

void NPC::update() {
    if (decisionDelay > 0) {
        decisionDelay -= engine().time().deltaTime;
    } else if (!pointsOfInterest.empty()) {
        // Drawn before the point is looked up: a missing point or agent costs one whole delay, not
        // a new try every frame.
        DelayDecision(minDecisionDelay, maxDecisionDelay);
        // the decision: stroll to one of the points of interest
        const int drawn = engine().random().range(0, static_cast<int>(pointsOfInterest.size()));
        eng::GameObject* point = pointsOfInterest[static_cast<size_t>(drawn)].get();
        if (eng::NavAgent* agent = thisAgent.get(); agent != nullptr && point != nullptr) {
            agent->SetDestination(point->transform().position());
        }
    }
    setAgentSpeed(walkSpeed);
    if (eng::Animator* a = animator.get()) {
        eng::NavAgent* agent = thisAgent.get();
        // The measured speed, not the one set, so the value falls to zero when the agent stands
        // still.
        a->SetFloat(scene::anim::kMoveSpeed, agent != nullptr ? agent->velocity().length() : 0.0f);
    }
}

void NPC::StopToPose(eng::AnimKey poseAnimation) {
    setAgentSpeed(0);
    eng::PlayState(animator, poseAnimation);
    engine().Log("StopToPose " + poseAnimation.name(), eng::LogLevel::Info);
}

void NPC::ContinueWalk(eng::AnimKey moveAnimation) {
    setAgentSpeed(walkSpeed);
    eng::PlayState(animator, moveAnimation);
}

void NPC::TriggerAnimation(eng::AnimKey trigger) {
    setAgentSpeed(0);
    if (eng::Animator* a = animator.get()) {
        a->SetTrigger(trigger);
    }
}

void NPC::DelayDecision(float minValue, float maxValue) {
    decisionDelay = engine().random().range(minValue, maxValue);
}

void NPC::setAgentSpeed(float value) {
    if (eng::NavAgent* agent = thisAgent.get()) {
        agent->speed = value;
    }
}

} // namespace Plinthar
