// Copies of templates (and of live objects): the whole hierarchy with every component's field values,
// its references into the original pointed into the copy. Each component lists its reference fields
// once in visitRefs, and the copier remaps the listed ones.
//
// With assertions on, every copy is checked afterwards: no reference may still point into the
// original. The references a component's copy brought along are noted as they are copied (fields,
// the entries of its lists, the captures of its stored callables), and any of them that visitRefs
// did not list, and so did not remap, is a field someone forgot. What it cannot see: a reference
// kept in some other form than a reference (a raw pointer, a slot number in an int), and one whose
// copy does not go through the reference's own copy (raw bytes copied by hand).
#include <algorithm>
#include <functional>
#include <string>

#include "platform/engine.h"

namespace eng {

namespace {

class RemapVisitor : public RefVisitor {
public:
    std::vector<std::pair<uint64_t, Handle>> map; // original serial -> the copy's handle
    void visit(Handle& h) override {
        if (h.serial == 0) {
            return;
        }
        for (const auto& [from, to] : map) {
            if (from == h.serial) {
                h = to;
                return;
            }
        }
    }
};

#if PLINTHAR_ASSERTS
// The originals' handles, sorted by serial, to test a handle for pointing into the original.
class Originals {
public:
    explicit Originals(const RemapVisitor& remap, uint32_t engineId) : engine_(engineId) {
        for (const auto& entry : remap.map) {
            serials_.push_back(entry.first);
        }
        std::sort(serials_.begin(), serials_.end());
    }
    bool contains(const Handle& h) const {
        return h.serial != 0 && h.engine == engine_ &&
               std::binary_search(serials_.begin(), serials_.end(), h.serial);
    }

private:
    std::vector<uint64_t> serials_;
    uint32_t engine_;
};

// The addresses of the references visitRefs lists.
class ListedVisitor : public RefVisitor {
public:
    void visit(Handle& h) override { listed.push_back(&h); }
    std::vector<const Handle*> listed;
};
#endif

} // namespace

GameObject& Engine::cloneHierarchy(const GameObject& original, GameObject* parent) {
    PLINTHAR_ASSERT(owns(original),
                    "a template of another engine was copied; copy only this engine's objects");
    suppressWake_++;
    RemapVisitor remap;
    std::vector<Component*> copies;
#if PLINTHAR_ASSERTS
    std::vector<std::vector<const Handle*>> copied; // per copy, the references its copying brought along
#endif
    // copy the hierarchy depth first, each object's components in their order
    std::function<GameObject&(const GameObject&, GameObject*)> copyOne =
        [&](const GameObject& from, GameObject* under) -> GameObject& {
        GameObject& to = newObject(from.name_, under, false);
        to.tag_ = from.tag_;
        to.activeSelf_ = from.activeSelf_;
        to.transform_.localPosition_ = from.transform_.localPosition_;
        to.transform_.localRotation_ = from.transform_.localRotation_;
        to.transform_.localScale_ = from.transform_.localScale_;
        remap.map.emplace_back(from.handle_.serial, to.handle_);
        to.components_.reserve(from.components_.size());
        for (const auto& c : from.components_) {
            if (c->destroyed_) {
                continue;
            }
#if PLINTHAR_ASSERTS
            std::vector<const Handle*> noted;
            detail::gCopiedReferences = &noted;
            std::unique_ptr<Component> dup = c->clone();
            detail::gCopiedReferences = nullptr;
            copied.push_back(std::move(noted));
#else
            std::unique_ptr<Component> dup = c->clone();
#endif
            Component* raw = dup.get();
            attachComponent(to, std::move(dup));
            remap.map.emplace_back(c->handle_.serial, raw->handle_);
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
    const Originals originals(remap, slots_.engineId());
    for (size_t i = 0; i < copies.size(); ++i) {
        Component* c = copies[i];
        ListedVisitor visitor;
        c->visitRefs(visitor);
        for (const Handle* h : visitor.listed) {
            PLINTHAR_ASSERT(!originals.contains(*h), "a copy of '" + original.name_ + "': a reference of " +
                                                         c->typeName() +
                                                         " still points into the original after the copy");
        }
        std::sort(visitor.listed.begin(), visitor.listed.end());
        for (const Handle* h : copied[i]) {
            const bool listed = std::binary_search(visitor.listed.begin(), visitor.listed.end(), h);
            PLINTHAR_ASSERT(listed || !originals.contains(*h),
                            "a copy of '" + original.name_ + "': " + c->typeName() +
                                " holds a reference into the original that its visitRefs does not list; list "
                                "every reference field there");
        }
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
