#pragma once
// The engine: owns the scene objects, runs the frame, the fixed steps, routines and scheduled calls,
// and holds time, input, random, preferences, resources and the services.
//
// One frame, in this order:
//   1. a pending scene load: objects not kept across loads are disabled and destroyed, the scene
//      builder runs, then wake (and enable) for every new active object in creation order;
//   2. input is sampled once, and the keys pressed become the actions bound to them;
//   3. start steps of enabled components on active objects that have not started, in creation order
//      (also those created by a start step of the same pass);
//   4. fixed steps while the accumulator holds 0.02 s (at most 0.333 s a frame): components' fixed
//      steps, transforms pushed to bodies, one physics step, bodies read back, trigger contacts;
//   5. start steps of components that appeared during the fixed steps, then frame updates;
//   6. routines and scheduled calls whose wait is over, in the order they were started or scheduled;
//   7. (drawing, in the windowed face);
//   8. destructions that are due are carried out.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/handles.h"
#include "platform/interface.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/routine.h"
#include "platform/scheduler.h"
#include "platform/services.h"

namespace eng {

class PhysicsWorld;

struct Time {
    static constexpr float kFixedStep = 0.02f;
    static constexpr double kMaxStepsPerFrame = 0.333;
    float deltaTime = 0; // scaled frame time; inside a fixed step it reads as the fixed step
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = kFixedStep;
    float timeScale = 1;
    double time = 0; // scaled game seconds since start
    double realtimeSinceStartup = 0;
    double timeSinceLevelLoad = 0; // scaled, restarts at every scene load
    int64_t frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};

struct PointerState {
    bool down = false; // pressed in this frame
    bool held = false; // held in this frame (the frame of the press counts)
    bool up = false;   // released in this frame
    Vec2 position;     // screen pixels, y upward
    // with `up`: the face lost the pointer (its window went to the background), so the release
    // clicks nothing and flips no switch
    bool cancelled = false;
};

// What the input device reported for one frame.
struct InputFrame {
    PointerState pointer;
    std::vector<std::string> keysPressed; // names: "R", "1", "Up", "Escape", ...
};

// An action of the game and every key name that does it (keys and controller buttons alike).
struct KeyBinding {
    std::string action;
    std::vector<std::string> keys;
};

class Input {
public:
    bool GetMouseButtonDown() const { return frame_.pointer.down; }
    bool GetMouseButton() const { return frame_.pointer.held; }
    bool GetMouseButtonUp() const { return frame_.pointer.up; }
    Vec2 mousePosition() const { return frame_.pointer.position; }
    bool GetKeyDown(std::string_view key) const;
    const InputFrame& frame() const { return frame_; }

    // The game's actions and their keys; they stay in force across scene loads until set again.
    void SetBindings(std::vector<KeyBinding> bindings);
    const std::vector<KeyBinding>& bindings() const { return bindings_; }
    // Whether a key of the action was pressed in this frame. An action that is not bound never is.
    bool GetActionDown(std::string_view action) const;
    // While held, a key pressed does no action: it is read as a key only (a key being chosen for a
    // binding). Taking effect at the next frame's input step.
    void HoldActions(bool held) { actionsHeld_ = held; }
    bool actionsHeld() const { return actionsHeld_; }
    // Whether this frame's keys were sampled while held: then they are for the one choosing a key
    // and for nothing else, also after the choice ended within the frame.
    bool keysTaken() const { return keysTaken_; }

private:
    friend class Engine;
    // The input step: the frame's keys become the actions they are bound to.
    void sample(const InputFrame& frame);

    InputFrame frame_;
    std::vector<KeyBinding> bindings_;
    std::vector<uint8_t> actionDown_; // one flag per binding, for this frame
    bool anyActionDown_ = false;
    bool actionsHeld_ = false;
    bool keysTaken_ = false;
};

struct EngineConfig {
    uint64_t seed = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
};

class Engine {
public:
    // Making an engine also empties every class-wide instance slot (instance_slot.h), so the singletons
    // of an engine made earlier are never taken for this one's.
    Engine(Services services, Prefs prefs, Resources resources, EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- scenes
    using SceneBuilder = std::function<void(Engine&)>;
    void registerScene(std::string name, SceneBuilder build);
    // Takes effect at the start of the next frame.
    void LoadScene(std::string_view name);
    const std::string& activeSceneName() const { return activeScene_; }
    bool sceneLoadPending() const { return !pendingScene_.empty(); }

    // ---- objects
    // A new live object (a root unless a parent is given). Components added to it wake at once,
    // except while a scene is being built, when they wake after the builder.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // A template: not live, found by no query, gets no steps; copies of it are spawned with Instantiate.
    GameObject& CreateTemplate(std::string name, GameObject* parent = nullptr);
    // Copies the whole hierarchy with every component's values; references into the original point
    // into the copy. Position, rotation and parent are set before the copy's wake and enable steps,
    // which run before this returns.
    GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            GameObject* parent = nullptr);
    // The same at the original's own local position and rotation (under the parent when given).
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Takes effect at the end of the frame, or once `delaySeconds` of game time have passed.
    void Destroy(GameObject& obj, float delaySeconds = 0);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& obj);

    // All live components of a type: on active objects, enabled or not, in creation order.
    template <class T> std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (const Listed& l : byCreation_) {
            Component* c = l.component;
            if (c != nullptr && !c->destroyed_ && c->owner_->isLive()) {
                if (auto* t = componentAs<T>(c)) {
                    out.push_back(t);
                }
            }
        }
        return out;
    }
    template <class T> T* FindObjectOfType() const {
        for (const Listed& l : byCreation_) {
            Component* c = l.component;
            if (c != nullptr && !c->destroyed_ && c->owner_->isLive()) {
                if (auto* t = componentAs<T>(c)) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    GameObject* FindWithTag(std::string_view tag) const;
    // Every object that exists now (live, inactive and templates), in creation order.
    std::vector<GameObject*> allObjects() const;
    // The same, one at a time, without building a list (a steady frame allocates nothing).
    template <class F> void forEachObject(F&& visit) const {
        for (size_t i = 0; i < objectsByCreation_.size(); ++i) {
            if (GameObject* o = objectsByCreation_[i].object) {
                visit(*o);
            }
        }
    }

    // ---- the frame
    // One frame of `realDeltaSeconds` (finite, not negative), never from inside a frame of this engine.
    void frame(double realDeltaSeconds, const InputFrame& input = {});

    // ---- routines and scheduled calls (scheduler.h)
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopAllRoutines(Component& owner);
    void Invoke(Component& target, std::string_view name, float delaySeconds);
    void CancelInvoke(Component& target, std::string_view name);
    size_t pendingRoutineCount() const { return scheduler_.pendingRoutines(); }

    // ---- services and state
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Interface& ui() { return ui_; }
    Random& random() { return random_; }
    Prefs& prefs() { return prefs_; }
    const Resources& resources() const { return resources_; }
    const Services& services() const { return services_; }
    PhysicsWorld& physics() { return *physics_; }
    void Log(std::string_view text, LogLevel level = LogLevel::Info) { services_.log->log(level, text); }
    // The global audio volume; it keeps its value across scene loads.
    float audioVolume() const { return audioVolume_; }
    void setAudioVolume(float v) { audioVolume_ = v; }
    // The sound effects' gain (0 to 1) the sound output mixes with; it keeps its value across scene
    // loads. A change is handed to the sound output, the same value again is not.
    float effectsGain() const { return effectsGain_; }
    void setEffectsGain(float gain);
    int screenWidth() const { return config_.screenWidth; }
    int screenHeight() const { return config_.screenHeight; }
    void setScreenSize(int w, int h) {
        config_.screenWidth = w;
        config_.screenHeight = h;
    }
    // Whether `o` is one of this engine's objects.
    bool owns(const GameObject& o) const;
    // Counts every change of which components an object has or of an object's parent (never 0), so
    // the engine's parts can keep a lookup until it changes.
    uint64_t structureVersion() const { return structureVersion_; }
    // This engine's id, never the same as another engine's of the process, alive or gone.
    uint32_t id() const { return slots_.engineId(); }

private:
    // The objects and components tell the engine what happens to them.
    friend class GameObject;
    friend class Component;
    friend class Transform;

    // ---- lifecycle passes (lifecycle.cpp)
    void attachComponent(GameObject& obj, std::unique_ptr<Component> c);
    void activationChanged(GameObject& obj, bool wasActiveInHierarchy);
    void componentEnabledChanged(Component& c);
    void wake(Component& c);
    void disableNotify(Component& c);
    void runStarts();
    // Lists a component whose start step is due, once it is woken, enabled and live.
    void considerStart(Component& c);
    // Whether its start step may run: woken, enabled, on a live object, neither started nor destroyed.
    static bool startable(const Component& c);
    void runFixedStep();
    void runUpdates();
    void runDestructions();
    bool destructionDue(const GameObject& obj) const;
    bool steppable(const Component* c) const;
    void destroyNow(GameObject& root);
    void destroyComponentNow(Component& c);
    void collectHierarchy(GameObject& root, std::vector<GameObject*>& out) const;
    // The hierarchies whose activation is changing, one after the other: a change made by a step that
    // a change calls adds its own after them and takes it off again. Kept, so a switch allocates nothing.
    std::vector<GameObject*> activating_;

    // ---- template copies (templates.cpp)
    GameObject& cloneHierarchy(const GameObject& original, GameObject* parent);
    void wakeHierarchy(GameObject& root);

    // ---- objects and scenes (engine.cpp)
    GameObject& newObject(std::string name, GameObject* parent, bool isTemplate);
    void loadPendingScene();

    // Declared first: every reference into this engine resolves through these tables, down to the
    // last destroy step.
    SlotTables slots_;
    Services services_;
    Prefs prefs_;
    Resources resources_;
    EngineConfig config_;
    Time time_;
    Input input_;
    Interface ui_; // gets each frame's pointer right after it is sampled: buttons click, sliders move
    Random random_;
    std::unique_ptr<PhysicsWorld> physics_;
    Scheduler scheduler_{*this};
    float audioVolume_ = 1.0f;
    float effectsGain_ = 1.0f;
    double fixedAccumulator_ = 0;

    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    bool building_ = false;
    bool inFrame_ = false; // a frame runs: another one now is a mistake of the caller
    std::vector<Component*> buildWakeQueue_;

    // Lists in creation order: every component, those with a fixed step or a frame update of their
    // own, and those whose start step is due (woken, enabled, on a live object, not started). Each entry
    // keeps its creation order, so a removal finds its entry by a binary search and empties it; the emptied
    // entries go at the end of the frame.
    struct Listed {
        Component* component;
        uint64_t order;
    };
    struct ListedObject {
        GameObject* object;
        uint64_t order;
    };
    std::vector<Listed> byCreation_;
    std::vector<Listed> fixedSteppers_;
    std::vector<Listed> updaters_;
    std::vector<Listed> unstarted_;
    std::vector<ListedObject> objectsByCreation_;
    bool creationHoles_ = false;
    void unlist(Component& c);
    void compactLists();
    std::vector<ObjectRef> pendingDestroy_; // an entry whose object is gone is dropped at the next pass
    std::vector<ObjectRef> dueScratch_;
    uint64_t nextOrder_ = 1;
    uint64_t structureVersion_ = 1;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    int suppressWake_ = 0;
};

} // namespace eng
