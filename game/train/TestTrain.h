#pragma once
// An empty component kept on the locomotive's template.

#include "platform/component.h"

class TestTrain : public eng::ComponentOf<TestTrain> {
public:
    void start() override;
    void update() override;
};
