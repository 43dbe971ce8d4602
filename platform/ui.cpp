#include "platform/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/numbers.h"

namespace eng {

void Button::Click() {
    if (!interactable) {
        return;
    }
    auto listeners = onClick; // a listener may add another
    for (auto& f : listeners) {
        f();
    }
}

void Slider::setValue(float v) {
    float c = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) {
        c = static_cast<float>(roundHalfEven(c)); // the engine's rule: halves to even
    }
    if (c == value_) {
        return;
    }
    value_ = c;
    auto listeners = onValueChanged;
    for (auto& f : listeners) {
        f(c);
    }
}

bool isSwitch(const Slider& s) {
    return s.wholeNumbers && std::fabs(s.maxValue - s.minValue) == 1.0f;
}

} // namespace eng
