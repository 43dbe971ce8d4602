// Copies of templates (and of live objects): the whole hierarchy with every component's field values,
// its references into the original pointed into the copy. Each component lists its reference fields
// once in visitRefs, and the copier remaps the listed ones.
//
// With assertions on, every copy is checked afterwards: no listed reference may still point into the
// original, and the copy's own memory is searched for a reference into the original that was not
// listed (a field someone forgot in visitRefs). That search sees the fields stored in the component
// itself, and small callables stored inside it; it cannot see references kept in heap storage
// (lists, strings, large callables), which must be listed like any other.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "platform/engine.h"

namespace eng {

namespace {

class RemapVisitor : public RefVisitor {
public:
    std::vector<std::pair<Handle, Handle>> map; // the original's handle -> the copy's
    void visit(Handle& h) override {
        if (h.serial == 0) {
            return;
        }
        for (const auto& [from, to] : map) {
            if (from.serial == h.serial) {
                h = to;
                return;
            }
        }
    }
};

#if PLINTHAR_ASSERTS
// The originals' handles, sorted by serial, to test a handle for pointing into the original. A handle
// matches only whole (slot, engine and serial): the bytes a short string leaves unused hold whatever
// its memory held before, now and then the tail of a stale handle behind the string's own text.
class Originals {
public:
    explicit Originals(const RemapVisitor& remap) {
        for (const auto& entry : remap.map) {
            handles_.push_back(entry.first);
        }
        std::sort(handles_.begin(), handles_.end(), bySerial);
    }
    bool contains(const Handle& h) const {
        if (h.serial == 0) {
            return false;
        }
        auto it = std::lower_bound(handles_.begin(), handles_.end(), h, bySerial);
        return it != handles_.end() && *it == h;
    }

private:
    static bool bySerial(const Handle& a, const Handle& b) { return a.serial < b.serial; }
    std::vector<Handle> handles_;
};

class IntoOriginalVisitor : public RefVisitor {
public:
    explicit IntoOriginalVisitor(const Originals& o) : originals_(o) {}
    void visit(Handle& h) override { found = found || originals_.contains(h); }
    bool found = false;

private:
    const Originals& originals_;
};

// A handle into the original anywhere in the copy's own bytes: a reference field that visitRefs
// does not list. Handles are 8-byte aligned inside the object.
bool holdsUnlistedReference(const Component& copy, const Originals& originals) {
    const auto* bytes = static_cast<const unsigned char*>(dynamic_cast<const void*>(&copy));
    const size_t size = copy.objectSize();
    for (size_t at = 0; at + sizeof(Handle) <= size; at += alignof(Handle)) {
        Handle h;
        std::memcpy(&h, bytes + at, sizeof h);
        if (originals.contains(h)) {
            return true;
        }
    }
    return false;
}
#endif

} // namespace

GameObject& Engine::cloneHierarchy(const GameObject& original, GameObject* parent) {
    PLINTHAR_ASSERT(owns(original),
                    "a template of another engine was copied; copy only this engine's objects");
    suppressWake_++;
    RemapVisitor remap;
    std::vector<Component*> copies;
    // copy the hierarchy depth first, each object's components in their order
    std::function<GameObject&(const GameObject&, GameObject*)> copyOne =
        [&](const GameObject& from, GameObject* under) -> GameObject& {
        GameObject& to = newObject(from.name_, under, false);
        to.tag_ = from.tag_;
        to.activeSelf_ = from.activeSelf_;
        to.transform_.localPosition_ = from.transform_.localPosition_;
        to.transform_.localRotation_ = from.transform_.localRotation_;
        to.transform_.localScale_ = from.transform_.localScale_;
        remap.map.emplace_back(from.handle_, to.handle_);
        to.components_.reserve(from.components_.size());
        for (const auto& c : from.components_) {
            if (c->destroyed_) {
                continue;
            }
            std::unique_ptr<Component> dup = c->clone();
            Component* raw = dup.get();
            attachComponent(to, std::move(dup));
            remap.map.emplace_back(c->handle_, raw->handle_);
            copies.push_back(raw);
        }
        for (const ObjectRef& ch : from.transform_.children_) {
            if (const GameObject* o = ch.get()) {
                copyOne(*o, &to);
            }
        }
        return to;
    };
    GameObject& root = copyOne(original, parent);
    for (Component* c : copies) {
        c->visitRefs(remap);
    }
#if PLINTHAR_ASSERTS
    const Originals originals(remap);
    for (Component* c : copies) {
        IntoOriginalVisitor listed(originals);
        c->visitRefs(listed);
        PLINTHAR_ASSERT(!listed.found, "a copy of '" + original.name_ + "': a reference of " + c->typeName() +
                                           " still points into the original after the copy");
        PLINTHAR_ASSERT(!holdsUnlistedReference(*c, originals),
                        "a copy of '" + original.name_ + "': " + c->typeName() +
                            " holds a reference into the original that its visitRefs does not list; list "
                            "every reference field there");
    }
#endif
    suppressWake_--;
    return root;
}

void Engine::wakeHierarchy(GameObject& root) {
    std::vector<GameObject*> objs;
    collectHierarchy(root, objs);
    std::vector<ObjectRef> refs(objs.begin(), objs.end());
    for (ObjectRef& r : refs) {
        GameObject* o = r.get();
        if (o == nullptr || !o->activeInHierarchy()) {
            continue;
        }
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (building_) {
                buildWakeQueue_.push_back(c);
            } else {
                wake(*c);
            }
        }
    }
}

GameObject& Engine::Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                                GameObject* parent) {
    GameObject& copy = cloneHierarchy(original, parent);
    copy.transform_.setPosition(position);
    copy.transform_.setRotation(rotation);
    wakeHierarchy(copy);
    return copy;
}

GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent) {
    // the original's own local position and rotation, relative to the new parent
    GameObject& copy = cloneHierarchy(original, parent);
    wakeHierarchy(copy);
    return copy;
}

} // namespace eng
