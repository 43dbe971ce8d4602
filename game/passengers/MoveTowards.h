#pragma once
// Lets a scene object drift slowly and steadily along the diagonal (1, 1, 1), a tenth of a unit a
// second, while it is active.

#include "platform/component.h"

class MoveTowards : public eng::ComponentOf<MoveTowards> {
public:
    void start() override;
    void update() override;
};
