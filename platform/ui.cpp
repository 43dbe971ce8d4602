/*
 * Holds the behaviour of labels, buttons and sliders. A label caches its translation and renews it
 * when its text or the language serial differs from the cached one. Buttons and sliders call a
 * copy of their listener list.
 */
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/numbers.h"

namespace eng {

void Text::show(const Message& m) {
    // Equality alone is not enough: after `text` is set directly, message_ may still equal `m`,
    // yet the label must be rewritten.
    if (holdsMessage() && m == message_) {
        return;
    }
    message_ = m;
    m.write(text, true);
    messageText_ = text;
}

const std::string& Text::shown() const {
    if (shownSerial_ == languageSerial() && shownFor_ == text) {
        return shown_;
    }
    shownSerial_ = languageSerial();
    shownFor_ = text;
    if (holdsMessage()) {
        message_.write(shown_, languageInForce().code == std::string_view(kEnglish));
    } else {
        shown_ = translate(text.c_str());
    }
    return shown_;
}

std::string_view Text::messageId() const {
    if (holdsMessage()) {
        return message_.lookedUp ? std::string_view(message_.id) : std::string_view();
    }
    // This view points into `text`, so changing the text can invalidate it.
    return text;
}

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
    // std::clamp needs its bounds in order; with minValue 10 and maxValue 0, 12 becomes 10.
    float c = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) {
        c = static_cast<float>(roundHalfEven(c)); // the engine's rule: halves to even
    }
    if (c == value_) {
        return;
    }
    // Stored before notifying, so a listener reads the new value, and one that sets it again ends
    // at the equality check.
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
