#pragma once
// The slot tables behind references (one set per engine) and the table of live engines that a
// reference's engine id names. A slot is reused once its object or component is gone; its serial never
// is, so an old reference never sees the newcomer. An engine id carries a generation for the same
// reason: the id of an engine that is gone never names a later engine that took its place.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ref.h"

namespace eng {

class GameObject;
class Component;

class SlotTables {
public:
    // Registers the tables among the live engines' and takes their id.
    SlotTables();
    ~SlotTables();
    SlotTables(const SlotTables&) = delete;
    SlotTables& operator=(const SlotTables&) = delete;

    uint32_t engineId() const { return engineId_; }

    // Takes ownership of a new object and gives it its handle.
    GameObject& adopt(std::unique_ptr<GameObject> object);
    // Frees the object (and with it its components); references to it read as empty from now on.
    void release(GameObject& object);
    void add(Component& component);
    void remove(Component& component);

    GameObject* object(const Handle& h) const {
        return h.slot < objects_.size() && objects_[h.slot].serial == h.serial ? objects_[h.slot].object.get()
                                                                               : nullptr;
    }
    Component* component(const Handle& h) const {
        return h.slot < components_.size() && components_[h.slot].serial == h.serial
                   ? components_[h.slot].component
                   : nullptr;
    }

private:
    struct ObjectSlot {
        std::unique_ptr<GameObject> object;
        uint64_t serial = 0;
    };
    struct ComponentSlot {
        Component* component = nullptr;
        uint64_t serial = 0;
    };
    uint32_t engineId_;
    std::vector<ObjectSlot> objects_;
    std::vector<uint32_t> freeObjects_;
    std::vector<ComponentSlot> components_;
    std::vector<uint32_t> freeComponents_;
};

namespace detail {
// While an engine runs its frame (or tears itself down), a reference of another live engine that is
// resolved is a mistake: two engines' objects were mixed up. The scope marks the running engine.
class RunningEngine {
public:
    explicit RunningEngine(uint32_t engineId);
    ~RunningEngine();
    RunningEngine(const RunningEngine&) = delete;
    RunningEngine& operator=(const RunningEngine&) = delete;

private:
    uint32_t previous_;
};
} // namespace detail

} // namespace eng
