#include "platform/engine.h"

#include <algorithm>
#include <cmath>
#include <cxxabi.h>
#include <typeinfo>

#include "platform/physics_world.h"

namespace eng {

namespace {
// The engine that references resolve in: the one whose frame runs, or that was last built into
// (a test may hold two engines and step them in turn).
Engine* gCurrent = nullptr;
std::vector<Engine*>& liveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}
uint64_t gNextSerial = 1; // never reused in the process, so old references never alias new targets
// Delays are floats: 0.1f is a little more than six frames of 1/60 s add up to. A microsecond of slack
// lets a wait end in the frame a player would expect, and is far below a frame.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

struct Engine::Scheduled {
    enum class Kind : uint8_t { Routine, Call } kind = Kind::Routine;
    uint64_t id = 0;
    Ref<Component> owner;
    Routine::Handle handle{};
    std::string name; // of a scheduled call
    std::function<void(Component&)> call;
    double dueAt = 0;
    int64_t scheduledFrame = 0;
    bool done = false;
    bool stopRequested = false;
};

// ---------------------------------------------------------------- handles

namespace detail {
Component* resolveComponent(uint32_t slot, uint64_t serial) {
    return gCurrent != nullptr && serial != 0 ? gCurrent->resolveComponent(slot, serial) : nullptr;
}
GameObject* resolveObject(uint32_t slot, uint64_t serial) {
    return gCurrent != nullptr && serial != 0 ? gCurrent->resolveObject(slot, serial) : nullptr;
}
void componentHandle(const Component* c, uint32_t& slot, uint64_t& serial) {
    slot = c->slot_;
    serial = c->serial_;
}
void objectHandle(const GameObject* o, uint32_t& slot, uint64_t& serial) {
    slot = o->slot_;
    serial = o->serial_;
}

void beginWait(WaitState& w, WaitKind kind, double seconds) {
    const Time& t = gCurrent->time();
    w.kind = kind;
    w.beganFrame = t.frameCount;
    w.beganAt = kind == WaitKind::RealSeconds ? t.realtimeSinceStartup : t.time;
    w.seconds = seconds;
    w.routine = 0;
    w.condition = nullptr;
}

uint64_t startNested(Routine&& child) {
    Engine& e = *gCurrent;
    if (e.runningStack_.empty()) {
        return 0;
    }
    uint64_t parent = e.runningStack_.back();
    for (auto& s : e.scheduled_) {
        if (s.id == parent) {
            Component* owner = s.owner.get();
            if (owner == nullptr) {
                return 0;
            }
            RoutineHandle h = e.StartRoutine(*owner, std::move(child));
            return h.running() ? h.id() : 0;
        }
    }
    return 0;
}

bool routineRunning(uint64_t id) {
    if (gCurrent == nullptr || id == 0) {
        return false;
    }
    for (const auto& s : gCurrent->scheduled_) {
        if (s.id == id) {
            return !s.done;
        }
    }
    return false;
}
} // namespace detail

bool RoutineHandle::running() const {
    return detail::routineRunning(id_);
}

// ---------------------------------------------------------------- component helpers

std::string Component::typeName() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled); // NOLINT: the demangler hands out malloc'd text
    if (auto p = out.rfind("::"); p != std::string::npos) {
        out = out.substr(p + 2);
    }
    return out;
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) {
        return;
    }
    enabled_ = on;
    if (owner_ != nullptr) {
        owner_->engine().componentEnabledChanged(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && woken_ && owner_->isLive();
}
Transform& Component::transform() const {
    return owner_->transform();
}
Engine& Component::engine() const {
    return owner_->engine();
}
RoutineHandle Component::StartRoutine(Routine routine) {
    return engine().StartRoutine(*this, std::move(routine));
}
void Component::StopAllRoutines() {
    engine().StopAllRoutines(*this);
}
void Component::Invoke(std::string_view name, float delaySeconds) {
    engine().Invoke(*this, name, delaySeconds);
}
void Component::CancelInvoke(std::string_view name) {
    engine().CancelInvoke(*this, name);
}

bool Input::GetKeyDown(std::string_view key) const {
    return std::find(frame_.keysPressed.begin(), frame_.keysPressed.end(), key) != frame_.keysPressed.end();
}

// ---------------------------------------------------------------- engine

Engine::Engine(Services services, Prefs prefs, Resources resources, EngineConfig config)
    : services_(services), prefs_(std::move(prefs)), resources_(std::move(resources)), config_(config),
      random_(config.seed) {
    gCurrent = this;
    liveEngines().push_back(this);
    physics_ = std::make_unique<PhysicsWorld>(*this);
}

Engine::~Engine() {
    gCurrent = this; // the destroy steps below read this engine's references
    // Roots first, as references: destroying a root frees its children, which the list also holds.
    std::vector<ObjectRef> roots;
    for (GameObject* o : allObjects()) {
        if (o->transform().parent() == nullptr) {
            roots.emplace_back(o);
        }
    }
    for (ObjectRef& r : roots) {
        if (GameObject* o = r.get()) {
            destroyNow(*o);
        }
    }
    // whatever is left (a routine started by a destroy step) goes without running on
    for (auto& s : scheduled_) {
        if (s.handle) {
            s.handle.destroy();
        }
    }
    scheduled_.clear();
    objects_.clear();
    physics_.reset();
    std::erase(liveEngines(), this);
    gCurrent = liveEngines().empty() ? nullptr : liveEngines().back();
}

Engine* Engine::current() {
    return gCurrent;
}

Component* Engine::resolveComponent(uint32_t slot, uint64_t serial) const {
    if (slot < componentSlots_.size() && componentSlots_[slot].serial == serial) {
        return componentSlots_[slot].component;
    }
    return nullptr;
}

GameObject* Engine::resolveObject(uint32_t slot, uint64_t serial) const {
    if (slot < objects_.size() && objects_[slot].serial == serial) {
        return objects_[slot].object.get();
    }
    return nullptr;
}

void Engine::registerScene(std::string name, SceneBuilder build) {
    scenes_[std::move(name)] = std::move(build);
}

void Engine::LoadScene(std::string_view name) {
    pendingScene_ = std::string(name);
}

GameObject& Engine::newObject(std::string name, GameObject* parent, bool isTemplate) {
    gCurrent = this;
    uint32_t slot = 0;
    if (!freeObjectSlots_.empty()) {
        slot = freeObjectSlots_.back();
        freeObjectSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(objects_.size());
        objects_.emplace_back();
    }
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    ref.slot_ = slot;
    ref.serial_ = gNextSerial++;
    ref.order_ = nextOrder_++;
    ref.template_ = isTemplate || (parent != nullptr && parent->template_);
    objects_[slot].object = std::move(obj);
    objects_[slot].serial = ref.serial_;
    objectsByCreation_.push_back(&ref);
    if (parent != nullptr) {
        ref.transform_.parent_ = ObjectRef(parent);
        parent->transform_.children_.emplace_back(&ref);
    }
    return ref;
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    return newObject(std::move(name), parent, false);
}

GameObject& Engine::CreateTemplate(std::string name, GameObject* parent) {
    return newObject(std::move(name), parent, true);
}

void Engine::attachComponent(GameObject& obj, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = &obj;
    uint32_t slot = 0;
    if (!freeComponentSlots_.empty()) {
        slot = freeComponentSlots_.back();
        freeComponentSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(componentSlots_.size());
        componentSlots_.emplace_back();
    }
    raw->slot_ = slot;
    raw->serial_ = gNextSerial++;
    raw->order_ = nextOrder_++;
    componentSlots_[slot] = {raw, raw->serial_};
    byCreation_.push_back(raw);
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
    std::vector<GameObject*> objs;
    collectHierarchy(obj, objs);
    for (GameObject* o : objs) {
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
            } else {
                stopRoutinesOf(c);
                disableNotify(c);
            }
        }
    }
}

void Engine::componentEnabledChanged(Component& c) {
    if (c.owner_->template_ || !c.woken_ || c.destroyed_ || !c.owner_->activeInHierarchy()) {
        return;
    }
    if (c.enabled_ && !c.notifiedEnabled_) {
        c.notifiedEnabled_ = true;
        c.onEnable();
    } else if (!c.enabled_) {
        disableNotify(c);
    }
}

namespace {
class RemapVisitor : public RefVisitor {
public:
    std::vector<std::pair<uint64_t, GameObject*>> objects; // original serial -> copy
    std::vector<std::pair<uint64_t, std::pair<uint32_t, uint64_t>>>
        components; // original serial -> copy handle
    void object(ObjectRef& r) override {
        for (auto& [from, to] : objects) {
            if (from == r.serial() && from != 0) {
                r = ObjectRef(to);
                return;
            }
        }
    }
    void component(uint32_t& slot, uint64_t& serial) override {
        for (auto& [from, to] : components) {
            if (from == serial && from != 0) {
                slot = to.first;
                serial = to.second;
                return;
            }
        }
    }
};
} // namespace

GameObject& Engine::cloneHierarchy(const GameObject& original, GameObject* parent) {
    suppressWake_++;
    RemapVisitor remap;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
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
        remap.objects.emplace_back(from.serial_, &to);
        to.components_.reserve(from.components_.size());
        for (const auto& c : from.components_) {
            if (c->destroyed_) {
                continue;
            }
            std::unique_ptr<Component> dup = c->clone();
            Component* raw = dup.get();
            attachComponent(to, std::move(dup));
            remap.components.push_back({c->serial_, {raw->slot_, raw->serial_}});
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

void Engine::Destroy(GameObject& obj, float delaySeconds) {
    double at = time_.time + std::max(0.0f, delaySeconds);
    if (obj.destroyAt_ < 0) {
        pendingDestroy_.push_back(&obj);
        obj.destroyAt_ = at;
    } else {
        obj.destroyAt_ = std::min(obj.destroyAt_, at);
    }
}

void Engine::Destroy(Component& component) {
    if (!component.removePending_) {
        component.removePending_ = true;
        pendingComponentDestroy_.emplace_back(&component);
    }
}

void Engine::DontDestroyOnLoad(GameObject& obj) {
    GameObject* root = &obj;
    while (root->transform().parent() != nullptr) {
        root = root->transform().parent();
    }
    root->survivesLoad_ = true;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (GameObject* o : allObjects()) {
        if (o->isLive() && o->tag_ == tag) {
            return o;
        }
    }
    return nullptr;
}

std::vector<GameObject*> Engine::allObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objectsByCreation_.size());
    forEachObject([&](GameObject& o) { out.push_back(&o); });
    return out;
}

// ---------------------------------------------------------------- routines and calls

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    gCurrent = this;
    if (!routine) {
        return {};
    }
    if (owner.destroyed_ || !owner.owner_->isLive()) {
        Log("Cannot start a routine on '" + owner.owner_->name() + "' (" + owner.typeName() +
            "): the object is not live");
        return {}; // the routine's frame is freed here, unstarted
    }
    Scheduled s;
    s.kind = Scheduled::Kind::Routine;
    s.id = nextRoutineId_++;
    s.owner = Ref<Component>(&owner);
    s.handle = routine.release();
    uint64_t id = s.id;
    scheduled_.push_back(std::move(s));
    resume(scheduled_.size() - 1);
    return RoutineHandle{id};
}

void Engine::resume(size_t index) {
    uint64_t id = scheduled_[index].id;
    Routine::Handle h = scheduled_[index].handle;
    runningStack_.push_back(id);
    h.resume();
    runningStack_.pop_back();
    const bool finished = h.done();
    // the list may have grown (and moved) while the routine ran: find the entry again
    for (size_t i = index; i < scheduled_.size(); ++i) {
        Scheduled& s = scheduled_[i];
        if (s.id != id) {
            continue;
        }
        if (finished || s.stopRequested) {
            h.destroy();
            s.handle = {};
            s.done = true;
        }
        break;
    }
    if (finished) {
        resumeWaitersOf(id);
    }
}

void Engine::resumeWaitersOf(uint64_t id) {
    // A routine that waits for another one goes on as soon as that one has returned, in the same
    // frame. (One that was stopped releases its waiters in the next routine phase instead.)
    for (size_t i = 0; i < scheduled_.size(); ++i) {
        const Scheduled& s = scheduled_[i];
        if (s.kind != Scheduled::Kind::Routine || s.done || !s.handle ||
            std::find(runningStack_.begin(), runningStack_.end(), s.id) != runningStack_.end()) {
            continue;
        }
        const WaitState& w = s.handle.promise().wait;
        if (w.kind == WaitKind::Routine && w.routine == id) {
            resume(i);
        }
    }
}

void Engine::stopRoutinesOf(const Component& c) {
    for (auto& s : scheduled_) {
        if (s.kind != Scheduled::Kind::Routine || s.done || s.owner.serial() != c.serial_) {
            continue;
        }
        if (std::find(runningStack_.begin(), runningStack_.end(), s.id) != runningStack_.end()) {
            s.stopRequested = true; // it is executing right now: free it when it suspends
        } else {
            s.handle.destroy();
            s.handle = {};
            s.done = true;
        }
    }
}

void Engine::StopAllRoutines(Component& owner) {
    stopRoutinesOf(owner);
}

void Engine::Invoke(Component& target, std::string_view name, float delaySeconds) {
    CallTable table;
    target.registerCalls(table);
    const auto* call = table.find(name);
    if (call == nullptr) {
        Log("No operation '" + std::string(name) + "' on " + target.typeName() + " to call by name");
        return;
    }
    Scheduled s;
    s.kind = Scheduled::Kind::Call;
    s.id = nextRoutineId_++;
    s.owner = Ref<Component>(&target);
    s.name = std::string(name);
    s.call = *call;
    s.dueAt = time_.time + delaySeconds;
    s.scheduledFrame = time_.frameCount;
    scheduled_.push_back(std::move(s));
}

void Engine::CancelInvoke(Component& target, std::string_view name) {
    for (auto& s : scheduled_) {
        if (s.kind == Scheduled::Kind::Call && !s.done && s.owner.serial() == target.serial_ &&
            s.name == name) {
            s.done = true;
        }
    }
}

size_t Engine::pendingRoutineCount() const {
    return static_cast<size_t>(std::count_if(scheduled_.begin(), scheduled_.end(), [](const Scheduled& s) {
        return !s.done && s.kind == Scheduled::Kind::Routine;
    }));
}

bool Engine::waitOver(const Scheduled& s) const {
    const int64_t frame = time_.frameCount;
    if (s.kind == Scheduled::Kind::Call) {
        return frame > s.scheduledFrame && time_.time + kTimeEpsilon >= s.dueAt;
    }
    const WaitState& w = s.handle.promise().wait;
    switch (w.kind) {
    case WaitKind::None:
    case WaitKind::Frame:
        return frame > w.beganFrame;
    case WaitKind::GameSeconds:
        return frame > w.beganFrame && time_.time - w.beganAt + kTimeEpsilon >= w.seconds;
    case WaitKind::RealSeconds:
        return frame > w.beganFrame && time_.realtimeSinceStartup - w.beganAt + kTimeEpsilon >= w.seconds;
    case WaitKind::Until:
        return frame > w.beganFrame && (!w.condition || w.condition());
    case WaitKind::Routine:
        return !detail::routineRunning(w.routine);
    }
    return true;
}

void Engine::runRoutines() {
    for (size_t i = 0; i < scheduled_.size(); ++i) {
        if (scheduled_[i].done || !waitOver(scheduled_[i])) {
            continue;
        }
        if (scheduled_[i].kind == Scheduled::Kind::Call) {
            scheduled_[i].done = true;
            Component* target = scheduled_[i].owner.get();
            auto call = std::move(scheduled_[i].call); // the list may move while the call runs
            if (target != nullptr && !target->destroyed_ && call) {
                call(*target);
            }
        } else {
            resume(i);
        }
    }
    std::erase_if(scheduled_, [](const Scheduled& s) { return s.done; });
}

// ---------------------------------------------------------------- frame

void Engine::frame(double realDeltaSeconds, const InputFrame& input) {
    gCurrent = this;
    time_.frameCount++;
    time_.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
    time_.deltaTime = static_cast<float>(realDeltaSeconds * time_.timeScale);
    time_.time += time_.deltaTime;
    time_.realtimeSinceStartup += realDeltaSeconds;
    time_.timeSinceLevelLoad += time_.deltaTime;

    if (!pendingScene_.empty()) {
        loadPendingScene();
    }
    input_.frame_ = input;
    ui_.route(*this);
    runStarts();

    // a stall runs at most 0.333 s of fixed steps and drops the rest, so it never spirals
    fixedAccumulator_ = std::min(fixedAccumulator_ + time_.deltaTime, Time::kMaxStepsPerFrame);
    const float frameDelta = time_.deltaTime;
    while (fixedAccumulator_ + kTimeEpsilon >= Time::kFixedStep) {
        fixedAccumulator_ -= Time::kFixedStep;
        time_.inFixedStep = true;
        time_.deltaTime = Time::kFixedStep;
        runFixedStep();
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }

    runStarts();
    runUpdates();
    runRoutines();
    runDestructions();
}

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
    for (size_t i = 0; i < byCreation_.size(); ++i) {
        Component* c = byCreation_[i];
        if (c == nullptr || c->started_ || c->destroyed_ || !c->woken_ || !c->enabled_ ||
            !c->owner_->isLive() || destructionDue(*c->owner_)) {
            continue;
        }
        c->started_ = true;
        c->start();
    }
}

void Engine::runFixedStep() {
    for (size_t i = 0; i < byCreation_.size(); ++i) {
        Component* c = byCreation_[i];
        if (steppable(c)) {
            c->fixedUpdate();
        }
    }
    physics_->step(Time::kFixedStep);
}

void Engine::runUpdates() {
    for (size_t i = 0; i < byCreation_.size(); ++i) {
        Component* c = byCreation_[i];
        if (steppable(c)) {
            c->update();
        }
    }
}

void Engine::destroyComponentNow(Component& c) {
    if (c.destroyed_) {
        return;
    }
    stopRoutinesOf(c);
    disableNotify(c);
    c.destroyed_ = true;
    if (c.woken_) {
        c.onDestroy();
    }
    for (auto& s : scheduled_) {
        if (s.owner.serial() == c.serial_ && s.kind == Scheduled::Kind::Call) {
            s.done = true;
        }
    }
}

void Engine::destroyNow(GameObject& root) {
    std::vector<GameObject*> objs;
    collectHierarchy(root, objs);
    for (GameObject* o : objs) {
        for (auto& c : o->components_) {
            stopRoutinesOf(*c);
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
        std::erase_if(siblings, [&](const ObjectRef& r) { return r.serial() == root.serial_; });
    }
    for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
        GameObject* o = *it;
        for (auto& c : o->components_) {
            componentSlots_[c->slot_] = {};
            freeComponentSlots_.push_back(c->slot_);
            auto pos = std::find(byCreation_.begin(), byCreation_.end(), c.get());
            if (pos != byCreation_.end()) {
                *pos = nullptr;
                creationHoles_ = true;
            }
        }
        uint32_t slot = o->slot_;
        std::erase(pendingDestroy_, o);
        if (auto pos = std::find(objectsByCreation_.begin(), objectsByCreation_.end(), o);
            pos != objectsByCreation_.end()) {
            *pos = nullptr;
            creationHoles_ = true;
        }
        objects_[slot].serial = 0;
        freeObjectSlots_.push_back(slot);
        objects_[slot].object.reset(); // frees the components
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
        componentSlots_[c->slot_] = {};
        freeComponentSlots_.push_back(c->slot_);
        std::replace(byCreation_.begin(), byCreation_.end(), c, static_cast<Component*>(nullptr));
        creationHoles_ = true;
        std::erase_if(o.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    pendingComponentDestroy_.clear();

    // A copy of the list, as references: destroying a parent also takes children that may be listed
    // too. The scratch list keeps its capacity, so a frame with a delayed destruction pending
    // allocates nothing.
    if (!pendingDestroy_.empty()) {
        dueScratch_.clear();
        for (GameObject* o : pendingDestroy_) {
            if (time_.time + kTimeEpsilon >= o->destroyAt_) {
                dueScratch_.emplace_back(o);
            }
        }
        for (ObjectRef& r : dueScratch_) {
            if (GameObject* o = r.get()) {
                destroyNow(*o);
            }
        }
        dueScratch_.clear();
    }
    if (creationHoles_) {
        std::erase(byCreation_, nullptr);
        std::erase(objectsByCreation_, nullptr);
        creationHoles_ = false;
    }
}

void Engine::loadPendingScene() {
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    std::vector<ObjectRef> roots;
    for (GameObject* o : allObjects()) {
        if (o->transform().parent() == nullptr && !o->survivesLoad_) {
            roots.emplace_back(o);
        }
    }
    for (ObjectRef& r : roots) {
        if (GameObject* o = r.get()) {
            destroyNow(*o);
        }
    }
    std::erase(byCreation_, nullptr);
    std::erase(objectsByCreation_, nullptr);
    creationHoles_ = false;

    activeScene_ = name;
    time_.timeSinceLevelLoad = 0;
    if (services_.scenes != nullptr) {
        services_.scenes->sceneLoaded(name);
    }
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        Log("Scene '" + name + "' is not registered");
        return;
    }
    building_ = true;
    buildWakeQueue_.clear();
    it->second(*this);
    building_ = false;

    // Wake every new active object in creation order, each component in its own order.
    std::vector<ObjectRef> woken;
    std::vector<ObjectRef> objs;
    for (Component* c : buildWakeQueue_) {
        objs.emplace_back(c->owner_);
    }
    buildWakeQueue_.clear();
    std::sort(objs.begin(), objs.end(),
              [](const ObjectRef& a, const ObjectRef& b) { return a.get()->order_ < b.get()->order_; });
    objs.erase(std::unique(objs.begin(), objs.end()), objs.end());
    for (ObjectRef& r : objs) {
        GameObject* o = r.get();
        if (o == nullptr || !o->activeInHierarchy()) {
            continue;
        }
        for (size_t i = 0; i < o->components_.size(); ++i) {
            wake(*o->components_[i]);
        }
    }
}

} // namespace eng
