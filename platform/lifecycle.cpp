// The lifecycle passes: components attached, woken and enabled, their start steps, fixed steps and
// frame updates in creation order, activation and enabling as they change, and destruction, which
// disables and destroys a whole hierarchy at the end of the frame (or once its delay has run out).
#include <algorithm>

#include "platform/engine.h"
#include "platform/physics_world.h"

namespace eng {

namespace {
constexpr double kTimeEpsilon = 1e-6; // as the scheduler's waits

// The first entry of a list kept in creation order that was created at `order` or later.
template <class Entry> auto firstFrom(std::vector<Entry>& list, uint64_t order) {
    return std::lower_bound(list.begin(), list.end(), order,
                            [](const Entry& e, uint64_t o) { return e.order < o; });
}
} // namespace

void Engine::attachComponent(GameObject& obj, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = &obj;
    ++structureVersion_;
    slots_.add(*raw);
    raw->order_ = nextOrder_++;
    raw->ownSteps_ = raw->ownSteps();
    byCreation_.push_back({raw, raw->order_});
    if (!obj.template_) {
        if ((raw->ownSteps_ & Component::kOwnFixedStep) != 0) {
            fixedSteppers_.push_back({raw, raw->order_});
        }
        if ((raw->ownSteps_ & Component::kOwnUpdate) != 0) {
            updaters_.push_back({raw, raw->order_});
        }
    }
    obj.components_.push_back(std::move(c));
    if (obj.template_ || suppressWake_ > 0) {
        return;
    }
    if (building_) {
        buildWakeQueue_.push_back(raw);
    } else if (obj.activeInHierarchy()) {
        wake(*raw);
    }
}

void Engine::wake(Component& c) {
    // an object switched off by an earlier wake step wakes the rest when it is switched on again
    if (c.woken_ || c.destroyed_ || !c.owner_->activeInHierarchy()) {
        return;
    }
    c.woken_ = true;
    c.awake();
    if (c.enabled_ && !c.notifiedEnabled_ && !c.destroyed_ && c.owner_->activeInHierarchy()) {
        c.notifiedEnabled_ = true;
        c.onEnable();
    }
    considerStart(c);
}

bool Engine::startable(const Component& c) {
    return !c.started_ && !c.destroyed_ && c.woken_ && c.enabled_ && c.owner_->isLive();
}

void Engine::considerStart(Component& c) {
    if (c.listedToStart_ || !startable(c)) {
        return;
    }
    c.listedToStart_ = true;
    unstarted_.insert(firstFrom(unstarted_, c.order_), {&c, c.order_});
}

void Engine::disableNotify(Component& c) {
    if (c.notifiedEnabled_) {
        c.notifiedEnabled_ = false;
        c.onDisable();
    }
}

void Engine::collectHierarchy(GameObject& root, std::vector<GameObject*>& out) const {
    out.push_back(&root);
    for (const ObjectRef& ch : root.transform_.children_) {
        if (GameObject* o = ch.get()) {
            collectHierarchy(*o, out);
        }
    }
}

void Engine::activationChanged(GameObject& obj, bool wasActiveInHierarchy) {
    bool now = obj.activeInHierarchy();
    if (now == wasActiveInHierarchy) {
        return;
    }
    const size_t first = activating_.size();
    collectHierarchy(obj, activating_);
    const size_t end = activating_.size();
    for (size_t k = first; k < end; ++k) {
        GameObject* o = activating_[k]; // by index: a nested change may grow the list
        if (o->activeInHierarchy() != now) {
            continue; // a descendant that is inactive on its own is not affected
        }
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (o->activeInHierarchy() != now) {
                break; // a step of an earlier component switched the object back
            }
            if (c.destroyed_) {
                continue;
            }
            if (now) {
                if (!c.woken_) {
                    if (building_) {
                        buildWakeQueue_.push_back(&c); // woken with the rest of the scene
                    } else {
                        wake(c);
                    }
                } else if (c.enabled_ && !c.notifiedEnabled_) {
                    c.notifiedEnabled_ = true;
                    c.onEnable();
                }
                considerStart(c);
            } else {
                scheduler_.stopAll(c);
                disableNotify(c);
            }
        }
    }
    activating_.resize(first);
}

void Engine::componentEnabledChanged(Component& c) {
    if (c.owner_->template_ || !c.woken_ || c.destroyed_ || !c.owner_->activeInHierarchy()) {
        return;
    }
    if (c.enabled_ && !c.notifiedEnabled_) {
        c.notifiedEnabled_ = true;
        c.onEnable();
        considerStart(c);
    } else if (!c.enabled_) {
        disableNotify(c);
    }
}

// ---------------------------------------------------------------- the passes of a frame

bool Engine::destructionDue(const GameObject& o) const {
    // an object asked to go with a delay works on until the delay has run out
    for (const GameObject* p = &o; p != nullptr; p = p->transform().parent()) {
        if (p->destroyAt_ >= 0 && time_.time + kTimeEpsilon >= p->destroyAt_) {
            return true;
        }
    }
    return false;
}

bool Engine::steppable(const Component* c) const {
    return c != nullptr && c->started_ && c->enabled_ && !c->destroyed_ && c->owner_->isLive() &&
           !destructionDue(*c->owner_);
}

void Engine::runStarts() {
    // by index: a start step may add components, which start in this same pass
    for (size_t i = 0; i < unstarted_.size(); ++i) {
        Component* c = unstarted_[i].component;
        if (c == nullptr) {
            continue;
        }
        const bool due = startable(*c);
        if (due && destructionDue(*c->owner_)) {
            continue; // its object goes at the end of the frame: no start step, but it stays listed
        }
        // starting now, or no longer startable (it is listed again once woken, enabled and live)
        unstarted_[i].component = nullptr;
        c->listedToStart_ = false;
        creationHoles_ = true;
        if (!due) {
            continue;
        }
        c->started_ = true;
        c->start();
    }
}

void Engine::runFixedStep() {
    for (size_t i = 0; i < fixedSteppers_.size(); ++i) {
        Component* c = fixedSteppers_[i].component;
        if (steppable(c)) {
            c->fixedUpdate();
        }
    }
    physics_->step(Time::kFixedStep);
}

void Engine::runUpdates() {
    for (size_t i = 0; i < updaters_.size(); ++i) {
        Component* c = updaters_[i].component;
        if (steppable(c)) {
            c->update();
        }
    }
}

namespace {
template <class Entry> void emptyEntry(std::vector<Entry>& list, uint64_t order) {
    auto it = firstFrom(list, order);
    if (it != list.end() && it->order == order) {
        *it = {nullptr, order};
    }
}
} // namespace

void Engine::unlist(Component& c) {
    ++structureVersion_;
    emptyEntry(byCreation_, c.order_);
    emptyEntry(unstarted_, c.order_);
    if ((c.ownSteps_ & Component::kOwnFixedStep) != 0) {
        emptyEntry(fixedSteppers_, c.order_);
    }
    if ((c.ownSteps_ & Component::kOwnUpdate) != 0) {
        emptyEntry(updaters_, c.order_);
    }
    creationHoles_ = true;
}

void Engine::compactLists() {
    auto gone = [](const Listed& l) {
        return l.component == nullptr;
    };
    std::erase_if(byCreation_, gone);
    std::erase_if(fixedSteppers_, gone);
    std::erase_if(updaters_, gone);
    std::erase_if(unstarted_, gone);
    std::erase_if(objectsByCreation_, [](const ListedObject& l) { return l.object == nullptr; });
    creationHoles_ = false;
}

// ---------------------------------------------------------------- destruction

void Engine::destroyComponentNow(Component& c) {
    if (c.destroyed_) {
        return;
    }
    scheduler_.stopAll(c);
    disableNotify(c);
    c.destroyed_ = true;
    if (c.woken_) {
        c.onDestroy();
    }
    scheduler_.dropCallsOf(c);
}

void Engine::destroyNow(GameObject& root) {
    std::vector<GameObject*> objs;
    collectHierarchy(root, objs);
    for (GameObject* o : objs) {
        for (auto& c : o->components_) {
            scheduler_.stopAll(*c);
            disableNotify(*c);
        }
    }
    for (GameObject* o : objs) {
        o->destroyAt_ = o->destroyAt_ < 0 ? time_.time : o->destroyAt_;
        for (auto& c : o->components_) {
            destroyComponentNow(*c);
        }
    }
    if (GameObject* parent = root.transform_.parent()) {
        auto& siblings = parent->transform_.children_;
        const uint64_t serial = root.handle_.serial;
        std::erase_if(siblings, [&](const ObjectRef& r) { return r.handle().serial == serial; });
    }
    for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
        GameObject* o = *it;
        for (auto& c : o->components_) {
            slots_.remove(*c);
            unlist(*c);
        }
        emptyEntry(objectsByCreation_, o->order_);
        slots_.release(*o); // frees the object and its components
    }
}

void Engine::runDestructions() {
    for (size_t i = 0; i < pendingComponentDestroy_.size(); ++i) {
        Component* c = pendingComponentDestroy_[i].get();
        if (c == nullptr) {
            continue;
        }
        GameObject& o = *c->owner_;
        destroyComponentNow(*c);
        slots_.remove(*c);
        unlist(*c);
        std::erase_if(o.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    pendingComponentDestroy_.clear();

    // A copy of the list, as references: destroying a parent also takes children that may be listed
    // too. The scratch list keeps its capacity, so a frame with a delayed destruction pending
    // allocates nothing.
    if (!pendingDestroy_.empty()) {
        dueScratch_.clear();
        for (const ObjectRef& r : pendingDestroy_) {
            const GameObject* o = r.get();
            if (o != nullptr && time_.time + kTimeEpsilon >= o->destroyAt_) {
                dueScratch_.push_back(r);
            }
        }
        for (ObjectRef& r : dueScratch_) {
            if (GameObject* o = r.get()) {
                destroyNow(*o);
            }
        }
        if (!dueScratch_.empty()) {
            std::erase_if(pendingDestroy_, [](const ObjectRef& r) { return !r; });
        }
        dueScratch_.clear();
    }
    if (creationHoles_) {
        compactLists();
    }
}

} // namespace eng
