#include "game/board/VQThemeManager.h"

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

} // namespace Plinthar
