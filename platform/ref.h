#pragma once
// Weak references to scene objects and components. A reference is a slot index plus a serial that is
// never reused in the process, so it reads as empty once its target is destroyed, after its scene was
// unloaded, or when it was taken in an earlier engine.

#include <cstddef>
#include <cstdint>

namespace eng {

class Component;
class GameObject;

namespace detail {
Component* resolveComponent(uint32_t slot, uint64_t serial);
GameObject* resolveObject(uint32_t slot, uint64_t serial);
void componentHandle(const Component* c, uint32_t& slot, uint64_t& serial);
void objectHandle(const GameObject* o, uint32_t& slot, uint64_t& serial);
} // namespace detail

// Reference to a component of type T (or one derived from it).
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {} // NOLINT: an empty reference
    Ref(T* target) {       // NOLINT: taking a reference from a live component
        if (target != nullptr) {
            detail::componentHandle(target, slot_, serial_);
        }
    }
    T* get() const { return static_cast<T*>(detail::resolveComponent(slot_, serial_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return serial_ == o.serial_; }
    bool refersTo(const Component* c) const {
        if (c == nullptr) {
            return false;
        }
        uint32_t s = 0;
        uint64_t n = 0;
        detail::componentHandle(c, s, n);
        return n == serial_ && serial_ != 0;
    }
    uint32_t slot() const { return slot_; }
    uint64_t serial() const { return serial_; }
    static Ref fromHandle(uint32_t slot, uint64_t serial) {
        Ref r;
        r.slot_ = slot;
        r.serial_ = serial;
        return r;
    }

private:
    uint32_t slot_ = 0;
    uint64_t serial_ = 0;
};

// Reference to a scene object (or a template).
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}    // NOLINT
    ObjectRef(GameObject* target) { // NOLINT
        if (target != nullptr) {
            detail::objectHandle(target, slot_, serial_);
        }
    }
    ObjectRef(GameObject& target) : ObjectRef(&target) {} // NOLINT
    GameObject* get() const { return detail::resolveObject(slot_, serial_); }
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return serial_ == o.serial_; }
    uint32_t slot() const { return slot_; }
    uint64_t serial() const { return serial_; }
    static ObjectRef fromHandle(uint32_t slot, uint64_t serial) {
        ObjectRef r;
        r.slot_ = slot;
        r.serial_ = serial;
        return r;
    }

private:
    uint32_t slot_ = 0;
    uint64_t serial_ = 0;
};

} // namespace eng
