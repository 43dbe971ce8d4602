#pragma once
// Kept interface: a framework component on the obstacles with no fields. It does nothing.

#include "platform/component.h"

class VQObstacle : public eng::ComponentOf<VQObstacle> {
public:
    void start() override;
    void update() override;
};
