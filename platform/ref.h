#pragma once
// Weak references to scene objects and components. A reference is the id of the engine that issued it,
// a slot index in that engine's tables and a serial that is never reused in the process. It always
// resolves in its own engine, and reads as empty once its target is destroyed, after its scene was
// unloaded, or when its engine is gone.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/assert.h"

namespace eng {

class Component;
class GameObject;
class RefVisitor;

// What every reference holds. The copy check of templates looks for exactly this layout in a
// component's memory, so it stays three plain fields.
struct Handle {
    uint32_t slot = 0;
    uint32_t engine = 0; // the issuing engine's id; 0 for none
    uint64_t serial = 0; // 0: empty
    bool operator==(const Handle&) const = default;
};

namespace detail {
Component* resolveComponent(const Handle& h);
GameObject* resolveObject(const Handle& h);
Handle handleOf(const Component& c);
Handle handleOf(const GameObject& o);

// While a template is copied, every reference copied along (a field, a list's entry, a capture of a
// stored callable) is noted, so the copier can tell the ones visitRefs lists from the ones it forgot.
extern std::vector<const Handle*>* gCopiedReferences;
inline void noteCopy(const Handle& h) {
    if (gCopiedReferences != nullptr && h.serial != 0) {
        gCopiedReferences->push_back(&h);
    }
}
} // namespace detail

// Reference to a component of type T (or one derived from it).
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {} // NOLINT: an empty reference
    Ref(T* target) {       // NOLINT: taking a reference from a live component
        if (target != nullptr) {
            h_ = detail::handleOf(*target);
        }
    }
    Ref(const Ref& o) : h_(o.h_) { detail::noteCopy(h_); }
    Ref& operator=(const Ref&) = default;
    T* get() const { return static_cast<T*>(detail::resolveComponent(h_)); }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* t = get();
        PLINTHAR_ASSERT(t != nullptr, "an empty reference was dereferenced; check it (or use get()) first");
        return *t;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return h_.serial == o.h_.serial; }
    bool refersTo(const Component* c) const {
        return c != nullptr && h_.serial != 0 && detail::handleOf(*c).serial == h_.serial;
    }
    const Handle& handle() const { return h_; }

private:
    friend class RefVisitor;
    Handle h_;
};

// Reference to a scene object (or a template).
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}    // NOLINT
    ObjectRef(GameObject* target) { // NOLINT
        if (target != nullptr) {
            h_ = detail::handleOf(*target);
        }
    }
    ObjectRef(GameObject& target) : ObjectRef(&target) {} // NOLINT
    ObjectRef(const ObjectRef& o) : h_(o.h_) { detail::noteCopy(h_); }
    ObjectRef& operator=(const ObjectRef&) = default;
    GameObject* get() const { return detail::resolveObject(h_); }
    GameObject* operator->() const { return &**this; }
    GameObject& operator*() const {
        GameObject* o = get();
        PLINTHAR_ASSERT(o != nullptr,
                        "an empty object reference was dereferenced; check it (or use get()) first");
        return *o;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return h_.serial == o.h_.serial; }
    const Handle& handle() const { return h_; }

private:
    friend class RefVisitor;
    Handle h_;
};

} // namespace eng
