// The engine as a whole: making and tearing it down, scenes and their loads, creating and finding
// objects, and the frame that runs the mechanisms of the other files in their order.
//   handles.cpp    slot tables and the engines' ids behind references
//   lifecycle.cpp  wake, enable, start, fixed step, update, disable and destroy steps
//   templates.cpp  copying a template's hierarchy
//   scheduler.cpp  routines and scheduled calls
#include "platform/engine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/assert.h"
#include "platform/instance_slot.h"
#include "platform/physics_world.h"

namespace eng {

namespace {
// Delayed destructions allow the same microsecond of slack as the scheduler's waits.
constexpr double kTimeEpsilon = 1e-6;

// Made on first use, so a slot that is itself a static object in another source file can register
// before this file's own statics are set up.
std::vector<detail::InstanceSlotBase*>& instanceSlots() {
    static auto* slots = new std::vector<detail::InstanceSlotBase*>(); // lives as long as the program
    return *slots;
}
} // namespace

namespace detail {
InstanceSlotBase::InstanceSlotBase() {
    instanceSlots().push_back(this);
}
void resetInstanceSlots() {
    for (InstanceSlotBase* s : instanceSlots()) {
        s->reset();
    }
}
// Takes the queued Destroy, so the object is still there when this returns and goes with a later
// run of the pending destructions.
void destroyObjectOf(Component& c) {
    c.engine().Destroy(c.gameObject());
}
} // namespace detail

bool Input::GetKeyDown(std::string_view key) const {
    return std::find(frame_.keysPressed.begin(), frame_.keysPressed.end(), key) != frame_.keysPressed.end();
}

// actionDown_ runs parallel to bindings_, index for index, so both change together. After new
// bindings each action reads as not pressed until the next sample().
void Input::SetBindings(std::vector<KeyBinding> bindings) {
    bindings_ = std::move(bindings);
    actionDown_.assign(bindings_.size(), 0);
    anyActionDown_ = false;
}

bool Input::GetActionDown(std::string_view action) const {
    if (!anyActionDown_) {
        return false; // most frames: no need to find the action
    }
    for (size_t i = 0; i < bindings_.size(); ++i) {
        if (bindings_[i].action == action) {
            // The first binding with this name decides; a later entry of the same name is not
            // consulted.
            return actionDown_[i] != 0;
        }
    }
    return false;
}

// Works out the actions once per frame, so GetActionDown only reads a stored flag. While actions
// are held they all read as not pressed, yet GetKeyDown still answers from the raw keys, because
// the frame is copied either way.
void Input::sample(const InputFrame& frame) {
    frame_ = frame;
    keysTaken_ = actionsHeld_;
    anyActionDown_ = false;
    const bool keys = !actionsHeld_ && !frame_.keysPressed.empty();
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const std::vector<std::string>& bound = bindings_[i].keys;
        actionDown_[i] = keys && std::any_of(bound.begin(), bound.end(),
                                             [&](const std::string& k) { return GetKeyDown(k); });
        anyActionDown_ = anyActionDown_ || actionDown_[i] != 0;
    }
}

// ---------------------------------------------------------------- making and tearing down

Engine::Engine(Services services, Prefs prefs, Resources resources, EngineConfig config)
    : services_(services), prefs_(std::move(prefs)), resources_(std::move(resources)), config_(config),
      random_(config.seed) {
    // The slots belong to the whole program, not to one engine, so a new engine resets them before
    // anything of its own can fill them.
    detail::resetInstanceSlots();
    physics_ = std::make_unique<PhysicsWorld>(*this);
}

Engine::~Engine() {
    detail::RunningEngine running(slots_.engineId()); // the destroy steps below are this engine's
    // Roots first, as references: destroying a root frees its children, which the list also holds.
    std::vector<ObjectRef> roots;
    for (GameObject* o : allObjects()) {
        if (o->transform().parent() == nullptr) {
            roots.emplace_back(o);
        }
    }
    for (ObjectRef& r : roots) {
        // The destroy steps of an earlier root may already have removed this one, in which case
        // the reference gives null.
        if (GameObject* o = r.get()) {
            destroyNow(*o);
        }
    }
    // whatever is left (a routine started by a destroy step) goes without running on
    scheduler_.clear();
    physics_.reset();
}

void Engine::setEffectsGain(float gain) {
    // NaN and infinity count as full gain; other values are clamped, so 1.7 becomes 1 and -0.2
    // becomes 0. The clamped value is compared below, so the output hears only of real changes.
    gain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
    if (gain == effectsGain_) {
        return;
    }
    effectsGain_ = gain;
    services_.audio->setEffectsGain(gain);
}

bool Engine::owns(const GameObject& o) const {
    return o.engine_ == this;
}

// ---------------------------------------------------------------- scenes

void Engine::registerScene(std::string name, SceneBuilder build) {
    scenes_[std::move(name)] = std::move(build);
}

// Only notes the name; the load happens near the start of the next frame, so the caller's scene
// stays intact until then. A second call before that replaces the first, and an empty name loads
// nothing.
void Engine::LoadScene(std::string_view name) {
    pendingScene_ = std::string(name);
}

void Engine::loadPendingScene() {
    // The request is taken and cleared first, so a LoadScene made by a destroy step, the builder
    // or an awake step during this load is kept for the following frame.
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
    compactLists();
    // Some objects waiting for a delayed destruction went with the old scene. Their empty
    // references are dropped, while surviving objects stay queued with their times.
    std::erase_if(pendingDestroy_, [](const ObjectRef& r) { return !r; });

    activeScene_ = name;
    time_.timeSinceLevelLoad = 0;
    if (services_.scenes != nullptr) {
        services_.scenes->sceneLoaded(name);
    }
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        Log("Scene '" + name + "' is not registered; register it before loading it", LogLevel::Error);
        return;
    }
    // Components made by the builder are gathered in buildWakeQueue_ and woken after it returns,
    // so an awake step can find objects that were built later than its own.
    building_ = true;
    buildWakeQueue_.clear();
    it->second(*this);
    building_ = false;

    // Wake every new active object in creation order, each component in its own order.
    std::vector<ObjectRef> objs;
    for (Component* c : buildWakeQueue_) {
        objs.emplace_back(c->owner_);
    }
    buildWakeQueue_.clear();
    std::sort(objs.begin(), objs.end(),
              [](const ObjectRef& a, const ObjectRef& b) { return a.get()->order_ < b.get()->order_; });
    // An object with three queued components appears three times. Sorting by creation order puts
    // those entries side by side, which unique() needs to reduce them to one.
    objs.erase(std::unique(objs.begin(), objs.end()), objs.end());
    for (ObjectRef& r : objs) {
        GameObject* o = r.get();
        // An awake step run earlier in this loop may have destroyed or deactivated the object.
        if (o == nullptr || !o->activeInHierarchy()) {
            continue;
        }
        // Indexed, with the size read again each time, because an awake step may add components
        // and so move the vector's storage.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            wake(*o->components_[i]);
        }
    }
}

// ---------------------------------------------------------------- objects

GameObject& Engine::newObject(std::string name, GameObject* parent, bool isTemplate) {
    PLINTHAR_ASSERT(parent == nullptr || owns(*parent), "an object put under a parent of another engine");
    GameObject& o = slots_.adopt(std::make_unique<GameObject>(*this, std::move(name)));
    o.order_ = nextOrder_++;
    // Being a template is inherited at creation: a child made under a template is one too, even
    // through CreateObject.
    o.template_ = isTemplate || (parent != nullptr && parent->template_);
    objectsByCreation_.push_back({&o, o.order_});
    ++structureVersion_;
    if (parent != nullptr) {
        o.transform_.parent_ = parent;
        parent->transform_.children_.emplace_back(&o);
    }
    return o;
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    return newObject(std::move(name), parent, false);
}

GameObject& Engine::CreateTemplate(std::string name, GameObject* parent) {
    return newObject(std::move(name), parent, true);
}

// Queues the object once and keeps the earliest time asked for. At time 10, a delay of 5 sets 15;
// a further call with 2 brings it to 12, and one with 4 leaves it at 12. A negative delay counts
// as 0. The clock is the scaled one, so a time scale of 0 holds delayed destructions back.
void Engine::Destroy(GameObject& obj, float delaySeconds) {
    PLINTHAR_ASSERT(owns(obj), "an engine was asked to destroy an object of another engine");
    double at = time_.time + std::max(0.0f, delaySeconds);
    if (obj.destroyAt_ < 0) {
        pendingDestroy_.emplace_back(&obj);
        obj.destroyAt_ = at;
    } else {
        obj.destroyAt_ = std::min(obj.destroyAt_, at);
    }
}

void Engine::Destroy(Component& component) {
    PLINTHAR_ASSERT(owns(component.gameObject()),
                    "an engine was asked to destroy a component of another engine");
    if (!component.removePending_) {
        component.removePending_ = true;
        pendingComponentDestroy_.emplace_back(&component);
    }
}

// The mark goes on the topmost parent because a scene load tests only roots; the whole hierarchy
// around the object therefore survives.
void Engine::DontDestroyOnLoad(GameObject& obj) {
    GameObject* root = &obj;
    while (root->transform().parent() != nullptr) {
        root = root->transform().parent();
    }
    root->survivesLoad_ = true;
}

// Searches in creation order, so among several live objects with the tag the oldest is returned.
GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (const ListedObject& l : objectsByCreation_) {
        if (l.object != nullptr && l.object->isLive() && l.object->tag_ == tag) {
            return l.object;
        }
    }
    return nullptr;
}

// Returns a copy, so the engine's list may change while a caller walks it. The pointers are plain,
// which is why callers that destroy as they go turn them into ObjectRefs first.
std::vector<GameObject*> Engine::allObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objectsByCreation_.size());
    forEachObject([&](GameObject& o) { out.push_back(&o); });
    return out;
}

// ---------------------------------------------------------------- routines and calls

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    PLINTHAR_ASSERT(owns(owner.gameObject()), "a routine started on a component of another engine");
    return scheduler_.start(owner, std::move(routine));
}

void Engine::StopAllRoutines(Component& owner) {
    scheduler_.stopAll(owner);
}

void Engine::Invoke(Component& target, std::string_view name, float delaySeconds) {
    PLINTHAR_ASSERT(owns(target.gameObject()), "a call scheduled on a component of another engine");
    scheduler_.invoke(target, name, delaySeconds);
}

void Engine::CancelInvoke(Component& target, std::string_view name) {
    scheduler_.cancel(target, name);
}

// ---------------------------------------------------------------- the frame

void Engine::frame(double realDeltaSeconds, const InputFrame& input) {
    PLINTHAR_ASSERT(!inFrame_, "a frame was run from inside a frame of the same engine; schedule the work "
                               "(Invoke, a routine) for a later frame instead");
    PLINTHAR_ASSERT(std::isfinite(realDeltaSeconds) && realDeltaSeconds >= 0,
                    "a frame was run with a step of " + std::to_string(realDeltaSeconds) +
                        " s; a frame's step is finite and not negative");
    PLINTHAR_ASSERT(std::isfinite(time_.timeScale) && time_.timeScale >= 0,
                    "the time scale is " + std::to_string(time_.timeScale) +
                        "; it is finite and not negative");
    // Clears the flag on every way out of the frame, an exception included.
    struct InFrame {
        bool& flag;
        explicit InFrame(bool& f) : flag(f) { flag = true; }
        ~InFrame() { flag = false; }
    } const inFrame(inFrame_);
    detail::RunningEngine running(slots_.engineId());
    const Prefs::Batch saves(prefs_); // the frame's changes in one write, at its end
    time_.frameCount++;
    time_.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
    // Game time follows the scale and real time does not: a 0.02 s frame at scale 0.5 adds 0.01 to
    // time and 0.02 to realtimeSinceStartup.
    time_.deltaTime = static_cast<float>(realDeltaSeconds * time_.timeScale);
    time_.time += time_.deltaTime;
    time_.realtimeSinceStartup += realDeltaSeconds;
    time_.timeSinceLevelLoad += time_.deltaTime;

    // Loading comes before input and starts, so this frame's input already reaches the new scene.
    // It also follows the clock update, so timeSinceLevelLoad reads 0 throughout a scene's first
    // frame.
    if (!pendingScene_.empty()) {
        loadPendingScene();
    }
    input_.sample(input);
    ui_.route(*this);
    runStarts();

    // a stall runs at most 0.333 s of fixed steps and drops the rest, so it never spirals
    fixedAccumulator_ = std::min(fixedAccumulator_ + time_.deltaTime, Time::kMaxStepsPerFrame);
    const float frameDelta = time_.deltaTime;
    // The slack lets a sum that rounding left just short of a step still count as one. The
    // accumulator can then dip slightly below zero, and the next frame makes up the difference.
    while (fixedAccumulator_ + kTimeEpsilon >= Time::kFixedStep) {
        fixedAccumulator_ -= Time::kFixedStep;
        time_.inFixedStep = true;
        // During a fixed step deltaTime holds the step's length, so code that reads it works in
        // either phase; the frame's own value is put back after each step.
        time_.deltaTime = Time::kFixedStep;
        runFixedStep();
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }

    // Run again for components that the fixed steps brought in, so that they start before the
    // updates.
    runStarts();
    runUpdates();
    scheduler_.run();
    // Last, so an object destroyed during the frame stays usable for the updates, routines and
    // scheduled calls before this point.
    runDestructions();
}

} // namespace eng
