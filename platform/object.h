#pragma once
// Scene objects: a name, a tag, an active flag, a transform in a parent/child hierarchy, and the
// components they own. The engine owns every object; everything else holds ObjectRef or Ref<T>.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace eng {

class Engine;
class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return localRotation_.euler(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::fromEuler(degrees)); }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().euler(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::fromEuler(degrees)); }
    Vec3 lossyScale() const;
    Vec3 right() const { return rotation().rotate({1, 0, 0}); }
    Vec3 up() const { return rotation().rotate({0, 1, 0}); }
    Vec3 forward() const { return rotation().rotate({0, 0, 1}); }
    void lookAt(Vec3 worldTarget, Vec3 worldUp = {0, 1, 0});

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    GameObject* parent() const { return parent_; }
    // Keeps the world position, rotation and scale (as far as a uniform parent scale allows).
    void setParent(GameObject* newParent, bool keepWorld = true);
    const std::vector<ObjectRef>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const;
    // Path of child names separated by "/", as in "Block/Base/train"; nullptr when any step is missing.
    GameObject* find(std::string_view path) const;
    void setAsFirstSibling();

    GameObject& gameObject() const { return *owner_; }

    // When this transform or one of its parents last changed, on a clock all transforms share: a pose
    // copied elsewhere (a physics body) need be copied again only once this has passed the moment of
    // the copy, `changeClock()` then.
    uint64_t lastChange() const;
    static uint64_t changeClock() { return changeClock_; }

private:
    friend class Engine;
    friend class GameObject;
    void changed() { changedAt_ = ++changeClock_; }
    // Its own rotation or its parent changed: the world rotation depends on nothing else.
    void rotated() { rotatedAt_ = changedAt_; }
    // The latest moment on `clock` of this transform and its parents.
    uint64_t latest(uint64_t Transform::*clock) const;

    static inline thread_local uint64_t changeClock_ = 0;
    GameObject* owner_;
    uint64_t changedAt_ = ++changeClock_;
    uint64_t rotatedAt_ = changedAt_;
    // The world position and rotation as last worked out, and the change clock then: while neither
    // this transform nor a parent has changed since (for the rotation: turned or been put under
    // another parent), they are what working them out again would give.
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable uint64_t worldPositionAt_ = 0;
    mutable uint64_t worldRotationAt_ = 0;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    // A plain pointer: an object and its children are destroyed together, so a child never outlives
    // its parent (and walks up the hierarchy, done many times a frame, stay cheap).
    GameObject* parent_ = nullptr;
    std::vector<ObjectRef> children_;
};

class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const {
        for (const GameObject* o = this; o != nullptr; o = o->transform_.parent_) {
            if (!o->activeSelf_) {
                return false;
            }
        }
        return true;
    }
    void setActive(bool on);
    bool isTemplate() const { return template_; }
    bool destroyRequested() const { return destroyAt_ >= 0; }
    // Live: part of the running scene, active, and not a template.
    bool isLive() const { return !template_ && activeInHierarchy(); }

    uint64_t creationOrder() const { return order_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }

    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }

    template <class T> T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = componentAs<T>(c.get()); t != nullptr && !c->destroyed_) {
                return t;
            }
        }
        return nullptr;
    }
    // The first component of type T, when it is enabled (what draws and what takes taps).
    template <class T> T* getEnabledComponent() const {
        T* c = getComponent<T>();
        return c != nullptr && c->enabled() ? c : nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = componentAs<T>(c.get()); t != nullptr && !c->destroyed_) {
                out.push_back(t);
            }
        }
        return out;
    }
    // This object first, then its descendants depth first; only active objects are searched unless
    // `includeInactive` (so an inactive object finds nothing, not even on itself).
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return nullptr;
        }
        return findInChildren<T>(includeInactive);
    }
    // This object first, then its ancestors.
    template <class T> T* getComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->transform().parent()) {
            if (T* t = o->getComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    friend class SlotTables;
    friend Handle detail::handleOf(const GameObject&);
    void attach(std::unique_ptr<Component> c);
    template <class T> T* findInChildren(bool includeInactive) const {
        if (T* t = getComponent<T>()) {
            return t;
        }
        for (const auto& ch : transform_.children()) {
            GameObject* o = ch.get();
            if (o != nullptr && (includeInactive || o->activeSelf())) {
                if (T* t = o->findInChildren<T>(includeInactive)) {
                    return t;
                }
            }
        }
        return nullptr;
    }

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool template_ = false;
    bool survivesLoad_ = false;
    double destroyAt_ = -1; // game time at which a requested destruction takes effect
    Handle handle_;
    uint64_t order_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Activates or deactivates the object the reference names, when it is there.
inline void SetActive(const ObjectRef& obj, bool on) {
    if (GameObject* o = obj.get()) {
        o->setActive(on);
    }
}

// Whether the object the reference names is there and active itself (its parents aside).
inline bool IsActive(const ObjectRef& obj) {
    const GameObject* o = obj.get();
    return o != nullptr && o->activeSelf();
}

} // namespace eng
