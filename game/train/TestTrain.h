#pragma once
// Kept interface: an empty component on the locomotive's template. It does nothing.

#include "platform/component.h"

class TestTrain : public eng::ComponentOf<TestTrain> {
public:
    void start() override;
    void update() override;
};
