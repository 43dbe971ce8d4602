#pragma once
// Interface records: canvases, labels, images, buttons and sliders. A UI element sits at a rectangle
// of its canvas in reference pixels (1080 x 1920, origin at the centre, y upward); a label that is not
// under a canvas is a label in the world, placed by its object. Where they lie on the screen and what
// the pointer does to them is in interface.h.

#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/lang.h"
#include "platform/math.h"
#include "platform/render.h"

namespace eng {

class Canvas : public ComponentOf<Canvas> {
public:
    float scaleFactor = 1.0f; // reference pixels to screen pixels
    int sortOrder = 0;
    std::string screenName; // the screen's short name ("game", "settings"); empty for what is no screen
};

struct UiRect {
    Vec2 center; // relative to the parent element (or the canvas centre)
    Vec2 size{100, 100};
};

enum class TextAlign { Center, Left, Right };

// A label. `text` is English: a message id of the catalogue, or a message with its parts put in; what
// the player reads is its translation into the language in force, looked up again only when the text
// or the language changes.
class Text : public ComponentOf<Text> {
public:
    std::string text;
    float fontSize = 48; // reference pixels, or board units * 100 for a label in the world
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    UiRect rect;

    // Shows a message with parts: `text` becomes its English, and the player reads it translated.
    // Setting the same message again changes nothing.
    void show(const Message& m);
    // What the player reads.
    const std::string& shown() const;
    // The catalogue's id of what the label holds (a message's pattern, or the text itself).
    std::string_view messageId() const;

private:
    Message message_;
    std::string messageText_; // `text` as show() left it: a text set directly drops the message
    mutable std::string shown_;
    mutable std::string shownFor_;
    mutable uint32_t shownSerial_ = 0;
    bool holdsMessage() const { return !messageText_.empty() && messageText_ == text; }
};

class Image : public ComponentOf<Image> {
public:
    Color color{1, 1, 1, 1};   // tint
    float fillAmount = 1.0f;   // from the left
    LookKey look;              // a look of the scene's own; none: a rounded box
    float cornerRadius = 0;    // reference pixels
    bool raycastTarget = true; // false: drawn, but the pointer passes through to what lies behind
    UiRect rect;
};

class Button : public ComponentOf<Button> {
public:
    bool interactable = true;
    UiRect rect;
    std::vector<std::function<void()>> onClick;
    void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
    void Click(); // what a press on the button does
};

class Slider : public ComponentOf<Slider> {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    UiRect rect;
    std::vector<std::function<void(float)>> onValueChanged;

    float value() const { return value_; }
    // Clamps to the range (and to whole numbers when asked); notifies only when the value changes.
    void setValue(float v);
    void AddListener(std::function<void(float)> f) { onValueChanged.push_back(std::move(f)); }

private:
    float value_ = 0;
};

// A slider of whole numbers from one value to the next is an on/off switch: drawn as one, and a tap
// flips it.
bool isSwitch(const Slider& s);

} // namespace eng
