#pragma once
// Turns an eaten block into a new wagon at the tail or a merge with the tail wagon, and runs the
// cascade of delayed merge checks from the tail toward the locomotive.

#include <cstdint>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace Plinthar {

class SnakeManager;
class VQBlock;

class EatingSnakeManager : public eng::ComponentOf<EatingSnakeManager> {
public:
    eng::ObjectRef snakeBodyObj;
    bool canDie = true;
    bool snakeDead = false;
    eng::Ref<SnakeManager> snakeM;

    void start() override;
    void Grow(VQBlock& block);
    eng::Routine CheckMerge(int firstIndex, int secondIndex);

    void visitRefs(eng::RefVisitor& v) override {
        v(snakeBodyObj);
        v(snakeM);
    }
};

} // namespace Plinthar
