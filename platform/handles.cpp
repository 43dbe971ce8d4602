/*
 * Gives objects and components handles made of a slot, an engine id and a serial, and turns a
 * handle back into a pointer only while all three still match. Tables enter a global array when
 * constructed and leave it when destroyed; a lookup finds the tables there first, then compares
 * the serial in the slot. The globals are shared by all engines and have no lock.
 */
#include "platform/handles.h"

#include <array>

#include "platform/component.h"
#include "platform/object.h"

namespace eng {

namespace {

// Up to 255 engines alive at once (tests hold two); index 0 stays empty so that id 0 means none.
constexpr uint32_t kIndexBits = 8;
constexpr uint32_t kMaxEngines = 1u << kIndexBits;

struct EngineEntry {
    SlotTables* tables = nullptr;
    uint32_t id = 0;
};
std::array<EngineEntry, kMaxEngines> gEngines{};
uint32_t gGeneration = 0;
uint32_t gRunning = 0; // the id of the engine whose frame runs, 0 outside frames
// One count for objects and components of all engines. It starts at 1 because serial 0 marks an
// empty handle or a free slot.
uint64_t gNextSerial = 1;

const SlotTables* tablesOf(const Handle& h) {
    if (h.serial == 0) {
        return nullptr;
    }
    // The low bits pick the entry; comparing the whole id then tells an engine from a later one at
    // the same index.
    const EngineEntry& e = gEngines[h.engine & (kMaxEngines - 1)];
    if (e.tables == nullptr || e.id != h.engine) {
        return nullptr; // its engine is gone
    }
    PLINTHAR_ASSERT(gRunning == 0 || gRunning == h.engine,
                    "a reference of another engine was used while this engine runs its frame; each engine's "
                    "objects must only refer to its own");
    return e.tables;
}

} // namespace

SlotTables::SlotTables() {
    uint32_t index = 1;
    while (index < kMaxEngines && gEngines[index].tables != nullptr) {
        ++index;
    }
    PLINTHAR_ASSERT(index < kMaxEngines, "more than 255 engines alive at once");
    // The generation fills the upper 24 bits: generation 3 at index 1 gives 769, and 769 & 255 is
    // 1 again. When it wraps to 0 the id still isn't 0, since the index is at least 1.
    gGeneration = (gGeneration + 1) & ((1u << (32 - kIndexBits)) - 1);
    engineId_ = (gGeneration << kIndexBits) | index;
    gEngines[index] = {this, engineId_};
}

// Runs before the members are destroyed, so references resolved while the remaining objects are
// freed already read as empty.
SlotTables::~SlotTables() {
    gEngines[engineId_ & (kMaxEngines - 1)] = {};
}

// `object` must not be null. The returned reference survives growth of the table, which moves only
// the owning pointers.
GameObject& SlotTables::adopt(std::unique_ptr<GameObject> object) {
    uint32_t slot = 0;
    if (!freeObjects_.empty()) {
        slot = freeObjects_.back();
        freeObjects_.pop_back();
    } else {
        slot = static_cast<uint32_t>(objects_.size());
        objects_.emplace_back();
    }
    GameObject& o = *object;
    o.handle_ = {slot, engineId_, gNextSerial++};
    objects_[slot] = {std::move(object), o.handle_.serial};
    return o;
}

void SlotTables::release(GameObject& object) {
    const uint32_t slot = object.handle_.slot;
    PLINTHAR_ASSERT(slot < objects_.size() && objects_[slot].object.get() == &object,
                    "an object released by an engine that does not own it");
    // Cleared before the object is freed, so its handle no longer resolves while its destructor
    // runs.
    objects_[slot].serial = 0;
    freeObjects_.push_back(slot);
    objects_[slot].object.reset();
}

// The table only points at the component and doesn't own it, so `remove` has to come before the
// component is freed.
void SlotTables::add(Component& c) {
    uint32_t slot = 0;
    if (!freeComponents_.empty()) {
        slot = freeComponents_.back();
        freeComponents_.pop_back();
    } else {
        slot = static_cast<uint32_t>(components_.size());
        components_.emplace_back();
    }
    c.handle_ = {slot, engineId_, gNextSerial++};
    components_[slot] = {&c, c.handle_.serial};
}

void SlotTables::remove(Component& c) {
    const uint32_t slot = c.handle_.slot;
    // A component that isn't in its slot is ignored, so a second call can't put the slot on the
    // free list twice.
    if (slot < components_.size() && components_[slot].component == &c) {
        components_[slot] = {};
        freeComponents_.push_back(slot);
    }
}

// Scopes nest: the outer engine's id is kept here and put back by the destructor, so they must end
// in reverse order.
detail::RunningEngine::RunningEngine(uint32_t engineId) : previous_(gRunning) {
    gRunning = engineId;
}

detail::RunningEngine::~RunningEngine() {
    gRunning = previous_;
}

namespace detail {
std::vector<const Handle*>* gCopiedReferences = nullptr;

Component* resolveComponent(const Handle& h) {
    const SlotTables* t = tablesOf(h);
    return t != nullptr ? t->component(h) : nullptr;
}
GameObject* resolveObject(const Handle& h) {
    const SlotTables* t = tablesOf(h);
    return t != nullptr ? t->object(h) : nullptr;
}
Handle handleOf(const Component& c) {
    return c.handle_;
}
Handle handleOf(const GameObject& o) {
    return o.handle_;
}
} // namespace detail

} // namespace eng
