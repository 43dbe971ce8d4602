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

// Walks an element and its children in drawing order; the last control under `point` is on top.
void hitTest(const GameObject& o, Vec2 parentCentre, const CanvasMap& map, Vec2 point, int depth,
             std::optional<Control>& top) {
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
        Control c{button,
                  slider,
                  {std::min(a.x, b.x), std::min(a.y, b.y)},
                  {std::max(a.x, b.x), std::max(a.y, b.y)}};
        if (c.contains(point)) {
            top = c;
        }
    }
    for (const ObjectRef& ref : o.transform().children()) {
        const GameObject* child = ref.get();
        if (child == nullptr || !child->activeSelf() || child->getComponent<Canvas>() != nullptr) {
            continue; // a nested canvas is laid out on its own, in its sort order
        }
        hitTest(*child, centre, inner, point, depth + 1, top);
    }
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

void canvasesInDrawOrder(const Engine& engine, std::vector<const Canvas*>& out) {
    out.clear();
    engine.forEachObject([&out](const GameObject& o) {
        if (o.isTemplate() || !o.activeInHierarchy()) {
            return;
        }
        if (const Canvas* c = o.getEnabledComponent<Canvas>()) {
            out.push_back(c);
        }
    });
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) {
            return a->sortOrder < b->sortOrder;
        }
        return a->gameObject().creationOrder() < b->gameObject().creationOrder();
    });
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
    canvasesInDrawOrder(engine, canvases_);
    std::optional<Control> top;
    for (const Canvas* c : canvases_) {
        hitTest(c->gameObject(), {0, 0}, screenMap(engine, c->scaleFactor), point, 0, top);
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
            s->setValue(s->maxValue - (s->value() - s->minValue)); // a tap flips the switch
        } else {
            setSliderAt(*s, c, at); // a drag leaves it on the side it was let go
        }
    }
}

} // namespace eng
