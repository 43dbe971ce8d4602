#pragma once
// An obstacle on the board: at every load it switches itself on from stored level 5 (seen, and
// deadly to the locomotive) or off below (unseen and harmless), and takes one of the two places
// the controller offers it. It also carries the points where waiting riders appear.

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

class Obstacle : public eng::ComponentOf<Obstacle> {
public:
    int32_t index = 0; // 0 takes the controller's obstacle1Pos, 1 its obstacle2Pos, others the origin
    std::vector<eng::ObjectRef> peopleSpawnPoints;

    void start() override;

    void visitRefs(eng::RefVisitor& v) override { v(peopleSpawnPoints); }

private:
    void RandomSpawn(int32_t listIndex);
};
