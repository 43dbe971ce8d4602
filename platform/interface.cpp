#include "platform/interface.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/assert.h"
#include "platform/engine.h"
#include "platform/object.h"

namespace eng {

namespace {

constexpr int kMaxDepth = 64; // a hierarchy that deep is a mistake in the scene

[[maybe_unused]] bool allFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A rect that is not a number would place the element nowhere: no press would find it, and every
// element under it would be lost with it.
const UiRect* checked(const UiRect& r, [[maybe_unused]] const GameObject& o) {
    PLINTHAR_ASSERT(allFinite(r.center) && allFinite(r.size),
                    "the rect of the interface element '" + o.name() + "' is not finite numbers");
    return &r;
}

} // namespace

const UiRect* rectOf(const GameObject& o) {
    if (auto* i = o.getComponent<Image>()) {
        return checked(i->rect, o);
    }
    if (auto* b = o.getComponent<Button>()) {
        return checked(b->rect, o);
    }
    if (auto* s = o.getComponent<Slider>()) {
        return checked(s->rect, o);
    }
    if (auto* t = o.getComponent<Text>()) {
        return checked(t->rect, o);
    }
    return nullptr;
}

namespace {

// Reference pixels of one canvas to screen pixels.
struct CanvasMap {
    Vec2 origin; // the screen's centre
    float scale = 1;
    Vec2 operator()(Vec2 ref) const { return origin + ref * scale; }
    // The map of what lies under an element at `centre` that its transform scales.
    CanvasMap scaledAbout(Vec2 centre, const GameObject& element) const {
        const Vec3 s = element.transform().localScale();
        const float k = (s.x + s.y) * 0.5f;
        if (k == 1) {
            return *this;
        }
        const Vec2 pivot = (*this)(centre);
        return {pivot + (origin - pivot) * k, scale * k};
    }
};

// A canvas of this scale factor on the engine's screen.
CanvasMap screenMap(const Engine& engine, float scaleFactor) {
    PLINTHAR_ASSERT(std::isfinite(scaleFactor), "a canvas' scale factor is not a finite number");
    return {
        {static_cast<float>(engine.screenWidth()) * 0.5f, static_cast<float>(engine.screenHeight()) * 0.5f},
        scaleFactor};
}

// Walks an element and its children in drawing order and hands `visit` every control on the way
// (a button, a slider, or an image in the pointer's way), as it lies on the screen.
template <class Visit>
void walkControls(const GameObject& o, Vec2 parentCentre, const CanvasMap& map, int depth, Visit& visit) {
    if (depth > kMaxDepth) {
        return;
    }
    const UiRect* rect = rectOf(o);
    const Vec2 centre = rect != nullptr ? parentCentre + rect->center : parentCentre;
    const CanvasMap inner = map.scaledAbout(centre, o);
    Button* button = o.getEnabledComponent<Button>();
    Slider* slider = o.getEnabledComponent<Slider>();
    const Image* image = o.getEnabledComponent<Image>();
    const bool inTheWay = image != nullptr && image->raycastTarget && image->color.a > 0.01f;
    if (rect != nullptr && (button != nullptr || slider != nullptr || inTheWay)) {
        const Vec2 a = inner(centre - rect->size * 0.5f), b = inner(centre + rect->size * 0.5f);
        visit(Control{button,
                      slider,
                      {std::min(a.x, b.x), std::min(a.y, b.y)},
                      {std::max(a.x, b.x), std::max(a.y, b.y)}});
    }
    for (const ObjectRef& ref : o.transform().children()) {
        const GameObject* child = ref.get();
        if (child == nullptr || !child->activeSelf() || child->getComponent<Canvas>() != nullptr) {
            continue; // a nested canvas is laid out on its own, in its sort order
        }
        walkControls(*child, centre, inner, depth + 1, visit);
    }
}

// The last control under `point` is on top.
void hitTest(const GameObject& o, const CanvasMap& map, Vec2 point, std::optional<Control>& top) {
    auto visit = [&](const Control& c) {
        if (c.contains(point)) {
            top = c;
        }
    };
    walkControls(o, {0, 0}, map, 0, visit);
}

// A tap on a switch flips it.
void flip(Slider& s) {
    s.setValue(s.maxValue - (s.value() - s.minValue));
}

// The object a control belongs to.
GameObject* objectOf(const Control& c) {
    if (Button* b = c.button.get()) {
        return &b->gameObject();
    }
    if (Slider* s = c.slider.get()) {
        return &s->gameObject();
    }
    return nullptr;
}

// The canvas an element is laid out by: the first up its chain.
const GameObject* canvasOf(const GameObject& element) {
    int depth = 0;
    for (const GameObject* o = &element; o != nullptr && depth <= kMaxDepth;
         o = o->transform().parent(), ++depth) {
        if (o->getComponent<Canvas>() != nullptr) {
            return o;
        }
    }
    return nullptr;
}

// Puts a slider at the fraction of its width where the pointer is.
void setSliderAt(Slider& s, const Control& c, Vec2 at) {
    const float width = c.max.x - c.min.x;
    if (width <= 0) {
        return;
    }
    const float f = std::clamp((at.x - c.min.x) / width, 0.0f, 1.0f);
    s.setValue(s.minValue + f * (s.maxValue - s.minValue));
}

// The slider of a control, while it is still there to be moved.
Slider* liveSlider(const Control& c) {
    Slider* s = c.slider.get();
    return s != nullptr && s->isActiveAndEnabled() ? s : nullptr;
}

} // namespace

void CanvasList::inDrawOrder(const Engine& engine, std::vector<const Canvas*>& out) {
    if (engine_ != engine.id() || version_ != engine.structureVersion()) {
        holders_.clear();
        engine.forEachObject([this](const GameObject& o) {
            if (!o.isTemplate() && o.getComponent<Canvas>() != nullptr) {
                holders_.push_back(&o);
            }
        });
        engine_ = engine.id();
        version_ = engine.structureVersion();
    }
    out.clear();
    for (const GameObject* o : holders_) {
        if (const Canvas* c = o->activeInHierarchy() ? o->getEnabledComponent<Canvas>() : nullptr) {
            out.push_back(c);
        }
    }
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) {
            return a->sortOrder < b->sortOrder;
        }
        return a->gameObject().creationOrder() < b->gameObject().creationOrder();
    });
}

void canvasesInDrawOrder(const Engine& engine, std::vector<const Canvas*>& out) {
    CanvasList once;
    once.inDrawOrder(engine, out);
}

namespace {

// An element's centre in its parent's map, and that map.
struct Place {
    Vec2 centre;
    CanvasMap parentMap;
};

Place placeOf(const Engine& engine, const GameObject& element) {
    // the elements from this one up to its canvas, which lays them out
    const GameObject* chain[kMaxDepth + 1];
    int n = 0;
    const Canvas* canvas = nullptr;
    for (const GameObject* o = &element; o != nullptr && n <= kMaxDepth && canvas == nullptr;
         o = o->transform().parent()) {
        chain[n++] = o;
        canvas = o->getComponent<Canvas>();
    }
    if (canvas == nullptr) {
        return {{0, 0}, screenMap(engine, 1)};
    }
    Place p{{0, 0}, screenMap(engine, canvas->scaleFactor)};
    for (int i = n - 1; i >= 0; --i) {
        if (const UiRect* r = rectOf(*chain[i])) {
            p.centre = p.centre + r->center;
        }
        if (i > 0) {
            p.parentMap = p.parentMap.scaledAbout(p.centre, *chain[i]);
        }
    }
    return p;
}

} // namespace

Vec2 screenPointOf(const Engine& engine, const GameObject& element) {
    const Place p = placeOf(engine, element);
    return p.parentMap(p.centre);
}

void moveToScreenPoint(const Engine& engine, GameObject& element, Vec2 point) {
    PLINTHAR_ASSERT(allFinite(point),
                    "'" + element.name() + "' was asked to move to a point that is not finite");
    auto* rect = const_cast<UiRect*>(rectOf(element)); // the element's own rect, found by its kind
    const Place p = placeOf(engine, element);
    if (rect == nullptr || p.parentMap.scale == 0) {
        return;
    }
    rect->center = rect->center + (point - p.parentMap(p.centre)) * (1 / p.parentMap.scale);
}

std::optional<Control> Interface::controlAt(const Engine& engine, Vec2 point) {
    canvasList_.inDrawOrder(engine, canvases_);
    std::optional<Control> top;
    for (const Canvas* c : canvases_) {
        hitTest(c->gameObject(), screenMap(engine, c->scaleFactor), point, top);
    }
    canvases_.clear(); // no pointer to a component is kept past the frame
    return top;
}

void Interface::route(Engine& engine) {
    const PointerState& p = engine.input().frame().pointer;
    const bool moved = p.held && !p.down && !p.up && !(p.position == last_);
    last_ = p.position;
    if (p.down) {
        press(engine, p.position);
    } else if (moved) {
        drag(p.position);
    }
    if (p.up && p.cancelled) {
        cancelPress();
    } else if (p.up) {
        release(p.position);
    }
}

void Interface::press(const Engine& engine, Vec2 at) {
    pressedAt_ = at;
    dragged_ = false;
    pressed_ = controlAt(engine, at);
    if (pressed_ && !pressed_->button && !pressed_->slider) {
        pressed_.reset(); // an image in the way: the press reaches nothing
    }
    ringShown_ = false;
    if (pressed_) {
        syncFocus(engine);
        // the focus goes to the control pressed, and notes its place in the reading order; a press on
        // no control, or on one behind the front screen, leaves the focus where it was
        if (GameObject* o = objectOf(*pressed_); o != nullptr && focusable(*o)) {
            focused_ = *o;
            readFocusOrder(engine);
        }
    }
    slidePressed(at);
}

void Interface::drag(Vec2 at) {
    if ((at - pressedAt_).length() > kDragPixels) {
        dragged_ = true;
    }
    slidePressed(at);
}

void Interface::slidePressed(Vec2 at) {
    if (pressed_) {
        if (Slider* s = liveSlider(*pressed_); s != nullptr && !isSwitch(*s)) {
            setSliderAt(*s, *pressed_, at);
        }
    }
}

void Interface::release(Vec2 at) {
    if (!pressed_) {
        return;
    }
    const Control c = *pressed_;
    pressed_.reset();
    if (Button* b = c.button.get(); b != nullptr && b->isActiveAndEnabled() && c.contains(at)) {
        b->Click();
    }
    if (Slider* s = liveSlider(c); s != nullptr && isSwitch(*s)) {
        if (!dragged_ && c.contains(at)) {
            flip(*s);
        } else {
            setSliderAt(*s, c, at); // a drag leaves it on the side it was let go
        }
    }
}

// ---------------------------------------------------------------- the focus

namespace {

// A stable sort of the few controls of a screen that needs no memory of its own (std::stable_sort
// takes a buffer), so a frame that draws the focus ring allocates nothing.
template <class It, class Less> void sortKeepingOrder(It begin, It end, Less less) {
    for (It i = begin; i != end; ++i) {
        for (It j = i; j != begin && less(*j, *(j - 1)); --j) {
            std::iter_swap(j, j - 1);
        }
    }
}

} // namespace

void controlsInReadingOrder(const Engine& engine, const GameObject& screen, std::vector<Control>& out,
                            std::vector<int>& rows) {
    out.clear();
    rows.clear();
    const Canvas* canvas = screen.getComponent<Canvas>();
    if (canvas == nullptr || !screen.isLive()) {
        return;
    }
    auto visit = [&out](const Control& c) {
        const Button* b = c.button.get();
        if ((b != nullptr && b->interactable) || c.slider) {
            out.push_back(c);
        }
    };
    walkControls(screen, {0, 0}, screenMap(engine, canvas->scaleFactor), 0, visit);
    auto centre = [](const Control& c) {
        return (c.min + c.max) * 0.5f;
    };
    // top to bottom first (y grows upward); the walk's order keeps it the same every time
    sortKeepingOrder(out.begin(), out.end(),
                     [&](const Control& a, const Control& b) { return centre(a).y > centre(b).y; });
    size_t first = 0;
    int row = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const Control& lead = out[first];
        if (centre(out[i]).y < centre(lead).y - (lead.max.y - lead.min.y) * 0.5f) {
            first = i;
            ++row;
        }
        rows.push_back(row);
    }
    // left to right in a row
    for (size_t begin = 0; begin < out.size();) {
        size_t end = begin;
        while (end < out.size() && rows[end] == rows[begin]) {
            ++end;
        }
        sortKeepingOrder(out.begin() + static_cast<std::ptrdiff_t>(begin),
                         out.begin() + static_cast<std::ptrdiff_t>(end),
                         [&](const Control& a, const Control& b) { return centre(a).x < centre(b).x; });
        begin = end;
    }
}

bool Interface::focusable(const GameObject& o) const {
    if (!front_ || !o.isLive() || canvasOf(o) != front_.get()) {
        return false;
    }
    const Button* b = o.getEnabledComponent<Button>();
    return (b != nullptr && b->interactable) || o.getEnabledComponent<Slider>() != nullptr;
}

void Interface::syncFocus(const Engine& engine) {
    screensNow_.clear();
    if (focusScreens_) {
        focusScreens_(screensNow_);
    }
    std::erase_if(screensNow_, [](const FocusScreen& s) { return s.canvas == nullptr; });
    auto open = [this](const ObjectRef& screen) {
        return screen && std::any_of(screensNow_.begin(), screensNow_.end(),
                                     [&](const FocusScreen& s) { return s.canvas == screen.get(); });
    };
    // a screen that closed opens on its first control again
    std::erase_if(remembered_, [&](const Remembered& r) { return !open(r.screen); });
    const FocusScreen* front = screensNow_.empty() ? nullptr : &screensNow_.back();
    GameObject* frontCanvas = front != nullptr ? front->canvas : nullptr;
    if (frontCanvas != front_.get()) {
        if (open(front_)) {
            std::erase_if(remembered_, [&](const Remembered& r) { return r.screen == front_; });
            remembered_.push_back({front_, focused_}); // a screen opened in front of it
        }
        front_ = frontCanvas;
        focused_ = nullptr;
        focusIndex_ = 0;
        auto back = std::find_if(remembered_.begin(), remembered_.end(),
                                 [&](const Remembered& r) { return r.screen == front_; });
        if (back != remembered_.end()) {
            focused_ = back->focused;
            remembered_.erase(back);
        } else if (front != nullptr && front->startsOnFirst) {
            controlsInReadingOrder(engine, *frontCanvas, order_, rows_);
            focused_ = order_.empty() ? nullptr : objectOf(order_.front());
        }
    }
    const bool placed = !(focused_ == ObjectRef{});
    if (GameObject* f = focused_.get(); !placed || (f != nullptr && focusable(*f))) {
        return;
    }
    // the focused control went or can no longer be used: the one that took its place has the focus
    focused_ = nullptr;
    if (GameObject* screen = front_.get()) {
        controlsInReadingOrder(engine, *screen, order_, rows_);
        if (!order_.empty()) {
            focused_ = objectOf(order_[std::min(focusIndex_, order_.size() - 1)]);
        }
    }
}

std::optional<size_t> Interface::readFocusOrder(const Engine& engine) {
    syncFocus(engine);
    order_.clear();
    rows_.clear();
    if (GameObject* screen = front_.get()) {
        controlsInReadingOrder(engine, *screen, order_, rows_);
    }
    const GameObject* f = focused_.get();
    for (size_t i = 0; f != nullptr && i < order_.size(); ++i) {
        if (objectOf(order_[i]) == f) {
            focusIndex_ = i;
            return i;
        }
    }
    return std::nullopt;
}

GameObject* Interface::focused(const Engine& engine) {
    syncFocus(engine);
    return focused_.get();
}

void Interface::moveFocus(const Engine& engine, FocusMove move) {
    ringShown_ = true;
    const std::optional<size_t> from = readFocusOrder(engine);
    const size_t n = order_.size();
    if (n == 0) {
        return;
    }
    if (!from) {
        focusIndex_ = move == FocusMove::Previous ? n - 1 : 0;
        focused_ = objectOf(order_[focusIndex_]);
        return;
    }
    const size_t at = *from;
    size_t to = at;
    switch (move) {
    case FocusMove::Next:
        to = (at + 1) % n;
        break;
    case FocusMove::Previous:
        to = (at + n - 1) % n;
        break;
    case FocusMove::Left:
        if (at > 0 && rows_[at - 1] == rows_[at]) {
            to = at - 1;
        }
        break;
    case FocusMove::Right:
        if (at + 1 < n && rows_[at + 1] == rows_[at]) {
            to = at + 1;
        }
        break;
    case FocusMove::Up:
    case FocusMove::Down: {
        // the control of the row above or below whose centre is nearest across
        const int row = rows_[at] + (move == FocusMove::Up ? -1 : 1);
        auto across = [this](size_t i) {
            return (order_[i].min.x + order_[i].max.x) * 0.5f;
        };
        float best = 0;
        for (size_t i = 0; i < n; ++i) {
            const float d = std::fabs(across(i) - across(at));
            if (rows_[i] == row && (to == at || d < best)) {
                to = i;
                best = d;
            }
        }
        break;
    }
    }
    focusIndex_ = to;
    focused_ = objectOf(order_[to]);
}

void Interface::activateFocused(const Engine& engine) {
    ringShown_ = true;
    GameObject* f = focused(engine);
    if (f == nullptr) {
        return;
    }
    if (Button* b = f->getEnabledComponent<Button>()) {
        b->Click();
    } else if (Slider* s = f->getEnabledComponent<Slider>(); s != nullptr && isSwitch(*s)) {
        flip(*s);
    }
}

bool Interface::stepFocusedSlider(const Engine& engine, int direction) {
    GameObject* f = focused(engine);
    Slider* s = f != nullptr ? f->getEnabledComponent<Slider>() : nullptr;
    if (s == nullptr || isSwitch(*s)) {
        return false;
    }
    ringShown_ = true;
    s->setValue(s->value() + static_cast<float>(direction) * (s->maxValue - s->minValue) / kSliderSteps);
    return true;
}

std::optional<Control> Interface::focusRing(const Engine& engine) {
    if (!ringShown_) {
        return std::nullopt;
    }
    const std::optional<size_t> at = readFocusOrder(engine);
    if (!at) {
        return std::nullopt;
    }
    return order_[*at];
}

} // namespace eng
