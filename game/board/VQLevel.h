#pragma once
// Kept interface: a framework component on the board with no fields. It does nothing.

#include "platform/component.h"

class VQLevel : public eng::ComponentOf<VQLevel> {
public:
    void start() override;
    void update() override;
};
