/*
 * Keeps the object hierarchy and works out world poses from local ones. Changes stamp a transform
 * from a shared counter, and cached world positions and rotations are recomputed on reading when
 * the object or an ancestor has a newer stamp. A change therefore never walks down to the
 * children. setParent updates both ends of the parent link, and changes that may affect activity
 * go to the engine together with the earlier state.
 */
#include "platform/object.h"

#include <algorithm>

#include "platform/engine.h"

namespace eng {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) {
        return;
    }
    // Taken before the flag flips, since the engine needs the earlier effective state; under an
    // inactive parent it is false either way.
    bool was = activeInHierarchy();
    activeSelf_ = on;
    if (!template_) {
        engine_->activationChanged(*this, was);
    }
}

void GameObject::attach(std::unique_ptr<Component> c) {
    engine_->attachComponent(*this, std::move(c));
}

// ---------------------------------------------------------------- transform

// A value written over itself (bit for bit: sameBits) changes nothing, and the transform, with what was
// copied from it (a body's pose, a kept world pose), stays as it was.
void Transform::setLocalPosition(Vec3 p) {
    if (!sameBits(localPosition_, p)) {
        localPosition_ = p;
        changed();
    }
}
void Transform::setLocalRotation(Quat q) {
    if (!sameBits(localRotation_, q)) {
        localRotation_ = q;
        changed();
        // Must follow changed(), because it copies the stamp made there; the other way round,
        // cached world rotations would look current.
        rotated();
    }
}
void Transform::setLocalScale(Vec3 s) {
    if (!sameBits(localScale_, s)) {
        localScale_ = s;
        changed();
    }
}

namespace {
Vec3 scaleBy(Vec3 v, Vec3 s) {
    return {v.x * s.x, v.y * s.y, v.z * s.z};
}
Vec3 divideBy(Vec3 v, Vec3 s) {
    // An axis scaled to zero can't be undone and gives 0: (6, 4, 1) by (2, 0, 1) is (3, 0, 1).
    auto safe = [](float a, float b) {
        return b != 0 ? a / b : 0.0f;
    };
    return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}
} // namespace

uint64_t Transform::latest(uint64_t Transform::*clock) const {
    uint64_t at = this->*clock;
    for (const GameObject* p = parent_; p != nullptr; p = p->transform_.parent_) {
        at = std::max(at, p->transform_.*clock);
    }
    return at;
}

uint64_t Transform::lastChange() const {
    return latest(&Transform::changedAt_);
}

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 inParent = localPosition_ + localRotation_.rotate(scaleBy(local, localScale_));
    GameObject* p = parent();
    return p != nullptr ? p->transform().transformPoint(inParent) : inParent;
}

// Undoes transformPoint from the root down: offset first, then rotation, then scale. With no
// parent or rotation, position x = 1 and scale 2, local 3 maps to 7, and (7 - 1) / 2 gives 3
// again.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    GameObject* p = parent();
    Vec3 inParent = p != nullptr ? p->transform().inverseTransformPoint(world) : world;
    return divideBy(localRotation_.inverse().rotate(inParent - localPosition_), localScale_);
}

Vec3 Transform::position() const {
    GameObject* p = parent();
    if (p == nullptr) {
        return localPosition_;
    }
    if (lastChange() > worldPositionAt_) {
        worldPosition_ = p->transform().transformPoint(localPosition_);
        // Stamped with the clock as it is now: a value cached at 12 holds until this object or an
        // ancestor is stamped 13 or later.
        worldPositionAt_ = changeClock_;
    }
    return worldPosition_;
}

void Transform::setPosition(Vec3 world) {
    GameObject* p = parent();
    setLocalPosition(p != nullptr ? p->transform().inverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
    GameObject* p = parent();
    if (p == nullptr) {
        return localRotation_;
    }
    // Compares the rotation stamps only, so moving or scaling an ancestor doesn't discard the
    // cached rotation.
    if (latest(&Transform::rotatedAt_) > worldRotationAt_) {
        worldRotation_ = p->transform().rotation() * localRotation_;
        worldRotationAt_ = changeClock_;
    }
    return worldRotation_;
}

void Transform::setRotation(Quat q) {
    GameObject* p = parent();
    // Solves parent * local = q for local, so the parent's inverse must stand on the left.
    setLocalRotation(p != nullptr ? p->transform().rotation().inverse() * q : q);
}

// Multiplies axis by axis and ignores rotations, so it is approximate for a turned child under an
// unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    GameObject* p = parent();
    return p != nullptr ? scaleBy(p->transform().lossyScale(), localScale_) : localScale_;
}

void Transform::lookAt(Vec3 worldTarget, Vec3 worldUp) {
    Vec3 d = worldTarget - position();
    if (d.length() < 1e-6f) {
        return;
    }
    setRotation(Quat::lookRotation(d, worldUp));
}

GameObject* Transform::child(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)].get() : nullptr;
}

// Takes the first child with a matching name at each step and never backtracks: if the first "A"
// has no "B", "A/B" fails even when a second "A" has one. Inactive children match too, and an
// empty path gives this object.
GameObject* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        GameObject* next = nullptr;
        for (const ObjectRef& ch : at->children_) {
            GameObject* o = ch.get();
            if (o != nullptr && o->name() == name) {
                next = o;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        at = &next->transform();
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return &at->gameObject();
}

void Transform::setParent(GameObject* newParent, bool keepWorld) {
    PLINTHAR_ASSERT(newParent == nullptr || owner_->engine().owns(*newParent),
                    "an object put under a parent of another engine");
    // under itself or its own descendant the hierarchy would be a loop that every walk up hangs in
    for (GameObject* p = newParent; p != nullptr; p = p->transform().parent()) {
        if (p == owner_) {
            owner_->engine().Log("Cannot put '" + owner_->name() + "' under '" + newParent->name() +
                                     "': it is the object itself or one of its children; choose a parent "
                                     "outside its own hierarchy",
                                 LogLevel::Warning);
            return;
        }
    }
    // Pose and activity depend on the old parent, so they are read before the link is cut.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    bool wasActive = owner_->activeInHierarchy();
    if (GameObject* old = parent()) {
        std::erase_if(old->transform_.children_, [&](const ObjectRef& r) { return r.get() == owner_; });
    }
    parent_ = newParent;
    changed();
    rotated();
    // Colliders compare this version to know when to look up their body again.
    ++owner_->engine().structureVersion_;
    if (newParent != nullptr) {
        newParent->transform_.children_.emplace_back(owner_);
    }
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 ps = newParent != nullptr ? newParent->transform().lossyScale() : Vec3{1, 1, 1};
        // Needs no new stamp: the one made when the parent changed is already newer than any pose
        // cached below this object.
        localScale_ = divideBy(worldScale, ps);
    }
    if (!owner_->isTemplate()) {
        // Comes last, so the engine sees the finished hierarchy when it compares the new state
        // with the old.
        owner_->engine().activationChanged(*owner_, wasActive);
    }
}

void Transform::setAsFirstSibling() {
    GameObject* p = parent();
    if (p == nullptr) {
        return;
    }
    auto& list = p->transform_.children_;
    auto it = std::find_if(list.begin(), list.end(), [&](const ObjectRef& r) { return r.get() == owner_; });
    if (it != list.end()) {
        // Moves just this entry and keeps the others in order: with C chosen, A B C D becomes C A
        // B D.
        std::rotate(list.begin(), it, it + 1);
    }
}

} // namespace eng
