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
void canvasesInDrawOrder(const Engine& engine, std::vector<const Canvas*>& out);

// Where an interface element's centre stands on the screen (screen pixels, y upward), as the pointer
// and the drawing place it; this is the world space of the interface. An element under no canvas
// stands at the screen's centre.
Vec2 screenPointOf(const Engine& engine, const GameObject& element);
// Moves an element by its rect so that its centre stands at `point` of the screen. An element without
// a rect, or whose place does not move with its rect (a scale of 0 above it), stays where it is.
void moveToScreenPoint(const Engine& engine, GameObject& element, Vec2 point);

class Interface {
public:
    static constexpr float kDragPixels = 12; // a press that moves farther is a drag, not a tap

    // The pointer of the frame the engine has just sampled.
    void route(Engine& engine);
    // The topmost control under a point of the screen (perhaps an image in the way), if any.
    std::optional<Control> controlAt(const Engine& engine, Vec2 screenPoint);
    // The control the pointer holds down since its press, or nullptr.
    const Control* pressed() const { return pressed_ ? &*pressed_ : nullptr; }
    // Lets go of the pressed control without a click or a flip (the face lost the pointer).
    void cancelPress() { pressed_.reset(); }

private:
    void press(const Engine& engine, Vec2 at);
    void drag(Vec2 at);
    // A pressed slider that is not a switch follows the pointer.
    void slidePressed(Vec2 at);
    void release(Vec2 at);

    std::vector<const Canvas*> canvases_; // kept from one press to the next
    std::optional<Control> pressed_;
    Vec2 pressedAt_;
    Vec2 last_; // the pointer's place in the frame before
    bool dragged_ = false;
};

} // namespace eng
