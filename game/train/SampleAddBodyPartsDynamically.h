#pragma once
// Kept interface: a leftover test bench of the body follower on the train's root. It reads keys 1 to 4
// and does nothing with them; AddObjectToSnake does nothing either.

#include "platform/component.h"
#include "platform/ref.h"

namespace Plinthar {

class SnakeManager;

class SampleAddBodyPartsDynamically : public eng::ComponentOf<SampleAddBodyPartsDynamically> {
public:
    eng::ObjectRef obj1;
    eng::ObjectRef obj2;
    eng::ObjectRef obj3;
    eng::ObjectRef obj4;
    eng::Ref<SnakeManager> snakeM;

    void start() override;
    void update() override;
    void AddObjectToSnake(eng::ObjectRef obj);

    void visitRefs(eng::RefVisitor& v) override {
        v(obj1);
        v(obj2);
        v(obj3);
        v(obj4);
        v(snakeM);
    }
};

} // namespace Plinthar
