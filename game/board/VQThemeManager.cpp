#include "game/board/VQThemeManager.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/instance_slot.h"

namespace Plinthar {

void VQThemeManager::awake() {
    if (!eng::claimInstanceSlot(_instance, *this)) {
        return;
    }
}

void VQThemeManager::visitRefs(eng::RefVisitor& v) {
    for (TrainSet& set : trainSets) {
        v(set.train);
        v(set.wagon);
    }
}

eng::Color VQThemeManager::GetColorFromValue(int32_t fromValue) const {
    for (const ColorSet& set : colorSets) {
        if (set.value == fromValue) {
            return set.color;
        }
    }
    return eng::Color{1, 1, 1, 1};
}

eng::MaterialRef VQThemeManager::GetMaterialFromValue(int32_t value) const {
    for (const ColorSet& set : colorSets) {
        if (set.value == value) {
            return set.material;
        }
    }
    // An empty table gives no material rather than reading past its end.
    return colorSets.empty() ? nullptr : colorSets.front().material;
}

eng::Color VQThemeManager::GetTextColorFromValue(int32_t value) const {
    return textColorOn(GetColorFromValue(value));
}

VQThemeManager::TrainSet VQThemeManager::GetTrainSet() const {
    // A theme index outside the list gives empty looks instead of reading past its end.
    if (currentTheme < 0 || currentTheme >= static_cast<int32_t>(trainSets.size())) {
        return {};
    }
    return trainSets[static_cast<size_t>(currentTheme)];
}

void VQThemeManager::NextTheme() {
    if (currentTheme < static_cast<int32_t>(trainSets.size()) - 1) {
        ++currentTheme;
    } else {
        currentTheme = 0;
    }
}

namespace {
float linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}
} // namespace

eng::Color textColorOn(eng::Color background) {
    float luminance =
        0.2126f * linear(background.r) + 0.7152f * linear(background.g) + 0.0722f * linear(background.b);
    // Contrast ratios against black and white text; the higher one wins.
    float withBlack = (luminance + 0.05f) / 0.05f;
    float withWhite = 1.05f / (luminance + 0.05f);
    return withBlack >= withWhite ? eng::Color{0, 0, 0, 1} : eng::Color{1, 1, 1, 1};
}

} // namespace Plinthar
