#pragma once
// 2D physics on Box2D: bodies, box and circle colliders, triggers. Colliders attach to the body on
// their own object or the nearest ancestor; a collider without one gets a static body of its own.
// The engine's fixed step pushes moved transforms to the bodies, steps the world, reads the bodies
// back and then delivers the trigger contacts that began in the step.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

class b2Body;
class b2Fixture;

namespace eng {

class PhysicsWorld;

enum class BodyType { Static, Kinematic, Dynamic };

// A heading worked out from a rotation, kept with it.
struct KeptHeading {
    Quat from;
    float heading = 0;
    bool known = false;
};

class Rigidbody2D : public ComponentOf<Rigidbody2D> {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& o);
    ~Rigidbody2D() override;

    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1.0f;

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    Vec2 position() const; // the body's position as of the last physics step (or the transform's)

    void awake() override;

private:
    friend class PhysicsWorld;
    Vec2 velocity_;
    b2Body* body_ = nullptr;
    PhysicsWorld* world_ = nullptr;         // the world that lists this body, from its wake step on
    size_t worldIndex_ = 0;                 // its place in the world's list
    std::vector<Collider2D*> fixturesHere_; // the colliders whose fixtures hang on this body
    uint64_t posedAt_ = 0;                  // the transforms' change clock when its pose was last set
    KeptHeading heading_;                   // its transform's heading as last pushed
};

class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& o);
    ~Collider2D() override;
    bool isTrigger = false;
    Vec2 offset;
    Rigidbody2D* attachedRigidbody() const;

    void awake() override;

private:
    friend class PhysicsWorld;
    b2Fixture* fixture_ = nullptr;
    PhysicsWorld* world_ = nullptr;      // the world that lists this collider, from its wake step on
    size_t worldIndex_ = 0;              // its place in the world's list
    b2Body* ownBody_ = nullptr;          // a static body made for a collider without a rigidbody
    b2Body* builtOn_ = nullptr;          // the body the fixture hangs on
    Rigidbody2D* builtOnBody_ = nullptr; // its rigidbody, when it is not the collider's own body
    Vec3 builtScale_;
    Vec3 builtLocal_;
    // The body it hangs on, as last looked up; looked up again once components or parents changed.
    Rigidbody2D* attachedCache_ = nullptr;
    uint64_t attachedVersion_ = 0;
    // The transforms' change clock when its place on the body (and its own body's pose) was last
    // looked at: unmoved since, it is where it was.
    uint64_t fittedAt_ = 0;
};

class BoxCollider2D : public ComponentOf<BoxCollider2D, Collider2D> {
public:
    Vec2 size{1, 1};
};

class CircleCollider2D : public ComponentOf<CircleCollider2D, Collider2D> {
public:
    float radius = 0.5f;
};

struct Bounds {
    Vec3 min, max;
    Vec3 center() const { return (min + max) * 0.5f; }
};

// A 3D box collider reduced to its bounds: the game only reads where it lies and switches it on or off.
class BoxCollider : public ComponentOf<BoxCollider> {
public:
    Vec3 center;
    Vec3 size{1, 1, 1};
    Bounds bounds() const;
};

} // namespace eng
