#pragma once
// The look of every ladder value (a colour and a material), the colour its number is written in,
// and the train looks the player can step through.

#include <cstdint>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/instance_slot.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace Plinthar {

class VQThemeManager : public eng::ComponentOf<VQThemeManager> {
public:
    struct ColorSet {
        int32_t value = 0;
        eng::Color color;
        eng::MaterialRef material;
    };

    struct TrainSet {
        eng::ObjectRef train; // holder of the locomotive's mesh for this theme
        eng::ObjectRef wagon; // holder of the wagon's mesh for this theme
    };

    static inline eng::InstanceSlot<VQThemeManager> _instance;

    std::vector<ColorSet> colorSets; // searched from the front; the first match wins
    std::vector<TrainSet> trainSets;
    int32_t currentTheme = 0;

    void awake() override;
    void visitRefs(eng::RefVisitor& v) override;

    // The colour of `fromValue`; opaque white when the table has no entry for it.
    eng::Color GetColorFromValue(int32_t fromValue) const;
    // The material of `value`; the first entry's material when the table has no entry for it.
    eng::MaterialRef GetMaterialFromValue(int32_t value) const;
    // The colour of the number written on `value`'s colour: black or white, whichever reads better.
    eng::Color GetTextColorFromValue(int32_t value) const;
    TrainSet GetTrainSet() const;
    // Steps to the next train theme, wrapping to the first.
    void NextTheme();
};

// Black or white, whichever contrasts more with `background` (relative luminance, as for web text).
eng::Color textColorOn(eng::Color background);

} // namespace Plinthar
