#pragma once
// The pointer on the interface, the same for every face. In the input step of each frame, right
// after the pointer was sampled, the engine hands it here: a press lands on the topmost button or
// slider under it, a drag moves a slider, a release clicks a button or flips a switch. The game
// still reads the same pointer for steering, whatever the interface made of it.
//
// Where things lie, worked out from the scene as it stands when a press needs it: the active
// canvases in their sort order, then creation order, each element at its parent's centre plus its
// rect's centre; a screen pixel is the screen's centre plus reference pixels times the canvas'
// scale factor, y upward. An element's transform scales it and what lies under it about its
// centre (by the mean of its local scale's x and y). A nested canvas stands on its own, at the
// screen's centre. What comes later lies on top, and an image that is a raycast target and not
// see-through keeps the pointer from what lies behind it (a screen's panel or shade), as on a phone.
//
// What the pointer does: a press remembers the control under it, and a slider that is no switch
// follows the pointer from then on; moving more than 12 pixels from the press makes it a drag; a
// release inside the pressed button clicks it; a tap on a switch flips it, and a drag leaves it on
// the side it was let go.
//
// The focus, for the keys and a controller: one control of the screen in front (the last of the
// screens the game says are open) has it. A screen's controls are its active, interactable buttons
// and sliders, in reading order: rows from top to bottom (a control whose centre lies within half
// the height of a row's first control is in that row), left to right in a row. Next and previous go
// through them and wrap; up and down go to the nearest control of the row above or below, left and
// right to the neighbour in the row; at an edge the focus stays. Activating the focused control
// does what a tap does: a button clicks, a switch flips. A screen that comes to the front puts the
// focus on its first control, or on none when it says so; a screen that comes back to the front
// because one in front of it closed gets back the control it had. A press of the pointer on a
// control of the front screen moves the focus there. When the focused control goes or can no longer
// be used, the control that took its place in the reading order has the focus. The ring that shows
// the focus is shown while the last input was a key or a controller, hidden after a press of the
// pointer.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace eng {

class Engine;
class GameObject;

// A button or slider on the screen, or neither for an image that only stands in the pointer's way.
struct Control {
    Ref<Button> button;
    Ref<Slider> slider;
    Vec2 min, max; // screen pixels, y upward
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// The rectangle that places an interface element: its image's, button's, slider's or label's, in
// that order of preference; nullptr when it has none (it then sits at its parent's centre).
const UiRect* rectOf(const GameObject& o);

// The active canvases in the order they are drawn, into `out` (emptied first; its storage is kept).
// The objects that hold a canvas are found again only when the scene's objects or components change;
// which of them are active, and their order, is read at every call.
class CanvasList {
public:
    void inDrawOrder(const Engine& engine, std::vector<const Canvas*>& out);

private:
    uint32_t engine_ = 0;
    uint64_t version_ = 0;
    std::vector<const GameObject*> holders_;
};
// The same once (a walk over the scene).
void canvasesInDrawOrder(const Engine& engine, std::vector<const Canvas*>& out);

// Where an interface element's centre stands on the screen (screen pixels, y upward), as the pointer
// and the drawing place it; this is the world space of the interface. An element under no canvas
// stands at the screen's centre.
Vec2 screenPointOf(const Engine& engine, const GameObject& element);
// Moves an element by its rect so that its centre stands at `point` of the screen. An element without
// a rect, or whose place does not move with its rect (a scale of 0 above it), stays where it is.
void moveToScreenPoint(const Engine& engine, GameObject& element, Vec2 point);

// The active, interactable buttons and sliders of a screen (a canvas' object; nothing under a nested
// canvas) in reading order, into `out` (emptied first; its storage is kept). `rows` gets each one's
// row, counted from the top.
void controlsInReadingOrder(const Engine& engine, const GameObject& screen, std::vector<Control>& out,
                            std::vector<int>& rows);

// A screen the focus can be in: its canvas' object, and whether the focus starts on its first
// control when it comes to the front, or on none.
struct FocusScreen {
    GameObject* canvas = nullptr;
    bool startsOnFirst = true;
};

enum class FocusMove { Next, Previous, Up, Down, Left, Right };

class Interface {
public:
    static constexpr float kDragPixels = 12;  // a press that moves farther is a drag, not a tap
    static constexpr float kSliderSteps = 10; // a key moves a slider by a tenth of its range

    // Who says which screens are open, the one in front last; asked whenever the focus is needed.
    using FocusScreens = std::function<void(std::vector<FocusScreen>&)>;

    // The pointer of the frame the engine has just sampled.
    void route(Engine& engine);
    // The topmost control under a point of the screen (perhaps an image in the way), if any.
    std::optional<Control> controlAt(const Engine& engine, Vec2 screenPoint);
    // The control the pointer holds down since its press, or nullptr.
    const Control* pressed() const { return pressed_ ? &*pressed_ : nullptr; }
    // Lets go of the pressed control without a click or a flip (the face lost the pointer).
    void cancelPress() { pressed_.reset(); }

    // ---- the focus
    void setFocusScreens(FocusScreens screens) { focusScreens_ = std::move(screens); }
    // The element that has the focus, or nullptr.
    GameObject* focused(const Engine& engine);
    // Moves the focus, and shows its ring.
    void moveFocus(const Engine& engine, FocusMove move);
    // What a tap does to the focused control: a button clicks, a switch flips. Shows the ring.
    void activateFocused(const Engine& engine);
    // Moves the focused slider, when it is no switch, a step down (-1) or up (+1) and answers true;
    // false when the focus is on no such slider.
    bool stepFocusedSlider(const Engine& engine, int direction);
    // The last input was a key or a controller.
    void showFocusRing() { ringShown_ = true; }
    // The focused control, as it lies on the screen now, while its ring is shown.
    std::optional<Control> focusRing(const Engine& engine);

private:
    void press(const Engine& engine, Vec2 at);
    void drag(Vec2 at);
    // A pressed slider that is not a switch follows the pointer.
    void slidePressed(Vec2 at);
    void release(Vec2 at);

    CanvasList canvasList_;
    std::vector<const Canvas*> canvases_; // kept from one press to the next
    std::optional<Control> pressed_;
    Vec2 pressedAt_;
    Vec2 last_; // the pointer's place in the frame before
    bool dragged_ = false;

    // Brings the focus up to date with the screens open now.
    void syncFocus(const Engine& engine);
    // Whether `o` is a control that can have the focus on the front screen.
    bool focusable(const GameObject& o) const;
    // The front screen's controls in reading order, into order_ and rows_; the focused one's place.
    std::optional<size_t> readFocusOrder(const Engine& engine);

    struct Remembered {
        ObjectRef screen;
        ObjectRef focused;
    };
    FocusScreens focusScreens_;
    std::vector<FocusScreen> screensNow_; // kept from one call to the next
    ObjectRef front_;                     // the screen the focus is in
    ObjectRef focused_;
    size_t focusIndex_ = 0;              // the focused control's place in the reading order, when last seen
    std::vector<Remembered> remembered_; // of the screens behind the front one
    std::vector<Control> order_;
    std::vector<int> rows_;
    bool ringShown_ = false;
};

} // namespace eng
