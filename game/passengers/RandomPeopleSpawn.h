#pragma once
// Places a random number of scenery people at level start: the first templates, each at the spawn
// point of the same position.

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

class RandomPeopleSpawn : public eng::ComponentOf<RandomPeopleSpawn> {
public:
    std::vector<eng::ObjectRef> spawnPoints;
    std::vector<eng::ObjectRef> PeopleTemplates;

    void start() override;
    void update() override;

    void visitRefs(eng::RefVisitor& v) override {
        v(spawnPoints);
        v(PeopleTemplates);
    }
};
