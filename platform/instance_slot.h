#pragma once
// Class-wide instance slots: the reference to the one live component of a singleton class.

#include "platform/engine.h"

namespace eng {

// Claims `slot` for `self` when it is empty (a slot left to a component that is gone counts as empty).
// When another live component holds it, `self`'s object is destroyed (at the end of the frame) and
// the answer is false; each class decides whether the rest of its wake step still runs.
template <class T> bool claimInstanceSlot(Ref<T>& slot, T& self) {
    if (slot && !slot.refersTo(&self)) {
        self.engine().Destroy(self.gameObject());
        return false;
    }
    slot = &self;
    return true;
}

} // namespace eng
