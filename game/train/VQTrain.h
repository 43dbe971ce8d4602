#pragma once
// The locomotive: takes the level's starting value, shows it, plays the spawn cue, places the number
// blocks, turns key R and the shift button into a shift request, and ends the level when it leaves
// the board. Moving and turning belong to the body follower (SnakeManager).

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace eng {
class Animator;
class Text;
} // namespace eng

namespace Plinthar {

class VQWagon;
class VQBlock;

class VQTrain : public eng::ComponentOf<VQTrain> {
public:
    eng::Ref<eng::Animator> thisAnimator;
    std::vector<eng::Ref<VQWagon>> segments;
    eng::ObjectRef segmentTemplate;
    eng::Vec3 direction;
    float previousRotation = 0;
    float targetRotation = 0;
    bool isRotating = false;
    float rotateSpeed = 20;
    eng::Vec3 inputPosition;
    float pickUpDistance = 0.7f;
    float horizontalStepThreshold = 0.25f;
    float verticalStepThreshold = 0.25f;
    float deltaX = 0;
    float deltaY = 0;
    bool firstMoveDone = false;
    int32_t value = 2;
    int32_t initialValue = 2;
    eng::Vec2 spawnLocation;
    eng::Ref<eng::Text> textNum;
    float limitX = 0;
    float limitY = 0;
    eng::ObjectRef directionArrow;
    eng::Vec3 previousPosition;
    eng::Vec3 targetPosition;
    float timeElapsed = 0;
    float stepTime = 0;
    float stepTimeCount = 0;
    eng::ClipRef soundSpawn;
    eng::ClipRef soundRotate;
    eng::ClipRef soundPickup;
    eng::ClipRef soundGrow;
    eng::ClipRef soundMerge;
    eng::ClipRef soundShift;
    eng::ClipRef soundCrash;
    // Told as SpawnPlayer ends, for the number blocks to take their places; set by the controller.
    std::function<void()> onSpawned;

    void awake() override;
    void start() override;
    void update() override;

    void SetPlayerParams(int32_t newInitialValue, float speed, eng::Vec2 newSpawnLocation);
    void SpawnPlayer();
    void UpdateValue(int32_t newValue);

    // The shift request (key R and the shift button). It runs on the locomotive's own wagon chain,
    // `segments`, which in this game holds only the locomotive's wagon: it always ends in "not possible".
    void ShiftWagon();

    // ---- kept interface: nothing in this game reaches these. The train grows and merges through
    // the body follower and EatingSnakeManager; this chain's own growth, the attach delay and its
    // merge check (reached from a shift of two or more segments) stay for a scene that uses them.
    void SetRotation(float setValue);
    eng::Routine Grow(VQBlock* block);
    eng::Routine AttachWagon(eng::Ref<VQWagon> wagon);
    eng::Routine CheckMerge(int firstIndex, int secondIndex);

    void visitRefs(eng::RefVisitor& v) override {
        v(thisAnimator);
        v(segments);
        v(segmentTemplate);
        v(textNum);
        v(directionArrow);
    }
};

} // namespace Plinthar
