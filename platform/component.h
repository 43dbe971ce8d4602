#pragma once
// The base of every component. The engine calls the lifecycle steps in the order written down in
// engine.h; a component overrides the ones it needs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/ref.h"
#include "platform/routine.h"

namespace eng {

class Engine;
class GameObject;
class Transform;
class Collider2D;

// The operations of a component that can be called by name after a delay. Each type's table is built
// once, the first time a call by name reaches a component of that type.
class CallTable {
public:
    struct Entry {
        std::string name;
        std::function<void(Component&)> call;
    };
    template <class T> void add(std::string_view name, void (T::*fn)()) {
        entries_.push_back({std::string(name), [fn](Component& c) {
                                (static_cast<T&>(c).*fn)();
                            }});
    }
    const Entry* find(std::string_view name) const {
        for (const auto& e : entries_) {
            if (e.name == name) {
                return &e;
            }
        }
        return nullptr;
    }

private:
    std::vector<Entry> entries_;
};

// Walks the reference fields of a component, so that a copy of a template can point inside itself.
// Each component lists its reference fields once, in visitRefs; the copier checks after every copy
// that no reference field it was not shown still points into the template.
class RefVisitor {
public:
    virtual ~RefVisitor() = default;
    virtual void visit(Handle& h) = 0;

    void operator()(ObjectRef& r) { visit(r.h_); }
    template <class T> void operator()(Ref<T>& r) { visit(r.h_); }
    template <class T> void operator()(std::vector<T>& list) {
        for (auto& r : list) {
            (*this)(r);
        }
    }
};

class Component {
public:
    Component() = default;
    // A copy starts without engine bookkeeping; only the enabled flag is carried over.
    Component(const Component& o) : enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Lifecycle steps, in the order the engine calls them.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void onTrigger(Collider2D& /*other*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Operations reachable by a scheduled call by name.
    virtual void registerCalls(CallTable& /*table*/) {}
    // Every reference field, so a copy's references can point into the copy.
    virtual void visitRefs(RefVisitor& /*visit*/) {}
    virtual std::unique_ptr<Component> clone() const = 0;
    // The size of the whole component, for the copier's check of reference fields left unlisted.
    virtual size_t objectSize() const = 0;
    // Which of the steps run every frame the class has of its own (kOwnFixedStep, kOwnUpdate): the
    // engine walks only the components that have one.
    static constexpr uint8_t kOwnFixedStep = 1;
    static constexpr uint8_t kOwnUpdate = 2;
    virtual uint8_t ownSteps() const = 0;
    std::string typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    bool isDestroyed() const { return destroyed_; }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    // Routines and scheduled calls on this component.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();
    void Invoke(std::string_view name, float delaySeconds);
    void CancelInvoke(std::string_view name);

private:
    friend class Engine;
    friend class GameObject;
    friend class SlotTables;
    friend Handle detail::handleOf(const Component&);
    GameObject* owner_ = nullptr;
    Handle handle_;
    uint64_t order_ = 0; // creation order
    bool enabled_ = true;
    bool woken_ = false;
    bool notifiedEnabled_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool removePending_ = false;
    uint8_t ownSteps_ = 0;       // as ownSteps() said when the component was attached
    bool listedToStart_ = false; // in the engine's list of components whose start step is due
};

// Base for concrete components: gives each one its copy operation.
template <class Derived, class Base = Component> class ComponentOf : public Base {
public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    size_t objectSize() const override { return sizeof(Derived); }
    uint8_t ownSteps() const override {
        // a step the class does not override is still Component's own, empty one
        using Inherited = void (Component::*)();
        return (std::is_same_v<decltype(&Derived::fixedUpdate), Inherited> ? 0 : Component::kOwnFixedStep) |
               (std::is_same_v<decltype(&Derived::update), Inherited> ? 0 : Component::kOwnUpdate);
    }
};

// The component as a T, or nullptr: what dynamic_cast gives, for the lookups a frame makes many times
// over. Whether a class of component is a T is found by dynamic_cast the first time it is met and
// remembered by the address of its type_info (two addresses for one class would only be asked twice),
// in a small table hashed by that address: a scene has a few dozen classes, looked up every frame.
template <class T> T* componentAs(Component* c) {
    using Plain = std::remove_cv_t<T>;
    if constexpr (std::is_base_of_v<Component, Plain>) {
        if (c == nullptr) {
            return nullptr;
        }
        // an entry is the type_info's address with its lowest bit set when the class is a T (a
        // type_info is at least pointer-aligned, so that bit is free); 0 is an empty slot
        constexpr size_t kSlots = 128; // a power of two, above the game's classes of component
        thread_local std::array<uintptr_t, kSlots> known{};
        // the dynamic type's, taken apart first: inside the cast GCC 12 gives the static type's
        const std::type_info* info = &typeid(*c);
        const auto type = reinterpret_cast<uintptr_t>(info);
        size_t slot = (type >> 3) & (kSlots - 1); // type_infos stand 16 or 24 bytes apart
        for (size_t probes = 0; probes < kSlots; ++probes, slot = (slot + 1) & (kSlots - 1)) {
            const uintptr_t k = known[slot];
            if ((k & ~uintptr_t{1}) == type) {
                return (k & 1) != 0 ? static_cast<T*>(c) : nullptr;
            }
            if (k == 0) {
                T* cast = dynamic_cast<T*>(c);
                known[slot] = type | (cast != nullptr ? 1 : 0);
                return cast;
            }
        }
        return dynamic_cast<T*>(c); // a full table: asked every time
    } else {
        return dynamic_cast<T*>(c); // an interface beside Component
    }
}

} // namespace eng
