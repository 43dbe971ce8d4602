#pragma once
// The contact handler of a train part: eating a number block, the collisions that lose the level,
// and the two station tags that steer the train on its drive after a win.

#include "platform/component.h"
#include "platform/ref.h"

namespace Plinthar {

class EatingSnakeManager;

class EatStat : public eng::ComponentOf<EatStat> {
public:
    bool justAte = false;
    eng::Ref<EatingSnakeManager> eatingSM;

    void awake() override;
    void onTrigger(eng::Collider2D& other) override;

    void visitRefs(eng::RefVisitor& v) override { v(eatingSM); }
};

} // namespace Plinthar
