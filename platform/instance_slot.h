#pragma once
// Class-wide instance slots: the reference to the one live component of a singleton class. Every slot
// is emptied when an engine is made, so the singletons of an engine made earlier are never taken for
// the new engine's (a slot left to a component that is gone reads as empty anyway).

#include "platform/component.h"
#include "platform/ref.h"

namespace eng {

namespace detail {
class InstanceSlotBase {
public:
    InstanceSlotBase();
    virtual ~InstanceSlotBase() = default;
    InstanceSlotBase(const InstanceSlotBase&) = delete;
    InstanceSlotBase& operator=(const InstanceSlotBase&) = delete;
    virtual void reset() = 0;
};
// Empties every instance slot of the program (the engine's constructor calls it).
void resetInstanceSlots();
// Destroys the component's object at the end of the frame.
void destroyObjectOf(Component& c);
} // namespace detail

template <class T> class InstanceSlot : public Ref<T>, private detail::InstanceSlotBase {
public:
    InstanceSlot() = default;
    InstanceSlot& operator=(const Ref<T>& r) {
        Ref<T>::operator=(r);
        return *this;
    }

private:
    void reset() override { Ref<T>::operator=(nullptr); }
};

// Claims `slot` for `self` when it is empty (a slot left to a component that is gone counts as empty).
// When another live component holds it, `self`'s object is destroyed (at the end of the frame) and
// the answer is false; each class decides whether the rest of its wake step still runs.
template <class T> bool claimInstanceSlot(Ref<T>& slot, T& self) {
    if (slot && !slot.refersTo(&self)) {
        detail::destroyObjectOf(self);
        return false;
    }
    slot = &self;
    return true;
}

} // namespace eng
