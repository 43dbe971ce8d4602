#pragma once
// An obstacle on the board: at every load it switches itself on from stored level 5 (seen, and
// deadly to the locomotive) or off below (unseen and harmless), and takes one of the places the
// controller offers for its index. It also carries the points where waiting riders appear.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

class Obstacle : public eng::ComponentOf<Obstacle> {
public:
    int32_t index = 0; // 0 takes the controller's obstacle1Pos, 1 its obstacle2Pos, others the origin
    std::vector<eng::ObjectRef> peopleSpawnPoints;
    // Set by the controller: the candidate places for an index, or null when it has none (the
    // obstacle then stands at the origin), and the news of every placement.
    std::function<const std::vector<eng::Vec2>*(int32_t listIndex)> placesFor;
    std::function<void(eng::GameObject&)> onPlaced;

    void start() override;
    // Seen and deadly in this level.
    bool isOn() const;

    void visitRefs(eng::RefVisitor& v) override { v(peopleSpawnPoints); }

private:
    void RandomSpawn(int32_t listIndex);
};
