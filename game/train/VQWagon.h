#pragma once
// The value holder of every part of the train, the locomotive included: its ladder value, the label
// that shows it (written in black or white, whichever reads on the value's colour), the material of
// its value, and the win test whenever the value changes.

#include <cstdint>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace eng {
class Animator;
class MeshRenderer;
class MeshFilter;
class Text;
} // namespace eng

namespace Plinthar {

class VQWagon : public eng::ComponentOf<VQWagon> {
public:
    eng::Ref<eng::Animator> thisAnimator;
    eng::Ref<eng::MeshRenderer> thisRenderer;
    eng::Ref<eng::MeshFilter> thisMeshFilter;
    int32_t value = 0;
    eng::Ref<eng::Text> valueText;
    bool isAttached = false;
    eng::Vec3 previousPosition;
    eng::Vec3 targetPosition;
    float timeElapsed = 0;
    float previousRotation = 0;
    float targetRotation = 0;

    // Sets the value, its label and its material; a value at or above the level's target starts the win.
    void UpdateValue(int32_t newValue);

    void visitRefs(eng::RefVisitor& v) override {
        v(thisAnimator);
        v(thisRenderer);
        v(thisMeshFilter);
        v(valueText);
    }
};

} // namespace Plinthar
