#pragma once
// The install-attribution tracker's own component. The tracker finds it by its object's name
// ("AttributionTracker") to deliver its callbacks; the game keeps nothing in it.

#include "platform/component.h"

class AttributionTrackerObject : public eng::ComponentOf<AttributionTrackerObject> {
public:
    static constexpr const char* kObjectName = "AttributionTracker";
};
