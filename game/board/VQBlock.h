#pragma once
// A number block's value: drawn near the highest value on the train, shown in the colour of its value
// with its number on it in black or white, whichever reads better.

#include <cstdint>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace eng {
class Animator;
class BoxCollider;
class MeshFilter;
class MeshRenderer;
class Text;
} // namespace eng

namespace Plinthar {

class VQBlock : public eng::ComponentOf<VQBlock> {
public:
    eng::Ref<eng::BoxCollider> gridArea;
    eng::Ref<eng::Text> textNum;
    int32_t value = 2;
    eng::Ref<eng::MeshRenderer> thisRenderer;
    eng::Ref<eng::MeshFilter> thisMeshFilter;
    eng::Ref<eng::Animator> thisAnimator;
    eng::ClipRef soundSpawn;
    int32_t onBoardingBlockCount = 0;

    void SetValue();
    void RandomizePosition(float delay);

    void visitRefs(eng::RefVisitor& v) override {
        v(gridArea);
        v(textNum);
        v(thisRenderer);
        v(thisMeshFilter);
        v(thisAnimator);
    }
};

} // namespace Plinthar
