#pragma once
// Places a number block, runs its lifetime and despawn cycle, and notices the locomotive driving in.

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace eng {
class Animator;
}

namespace Plinthar {

class FoodManager : public eng::ComponentOf<FoodManager> {
public:
    static constexpr float kDespawnSeconds = 3.3f; // the blink before it moves (it can be eaten meanwhile)

    bool eaten = false;
    int32_t index = 0;
    float despawnBlock = 5;
    float timeLeftDespawn = 5;
    bool isDespawning = false;
    eng::Ref<eng::Animator> thisAnimatior;
    // Set by the controller: the next place of the block with this index, drawn from the
    // controller's lists, or none when the block stays where it is.
    std::function<std::optional<eng::Vec2>(int32_t blockIndex)> nextPlace;

    void update() override;
    void onTrigger(eng::Collider2D& other) override;
    void RandomPosition();
    eng::Routine DespawnFood();
    void ValidateBlockPos() {}
    int32_t onboardingCollectedCount() const { return onboardingCollected; }

    void visitRefs(eng::RefVisitor& v) override { v(thisAnimatior); }

private:
    int32_t onboardingCollected = 0;
};

} // namespace Plinthar
