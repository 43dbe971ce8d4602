#pragma once
// The Box2D world behind the 2D physics components. Bodies and fixtures are made, moved and removed
// lazily before each step, from what the components and transforms say at that moment.

#include <memory>
#include <vector>

#include "platform/physics.h"
#include "platform/ref.h"

class b2World;

namespace eng {

class Engine;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: sync bodies from transforms, step, read bodies back, deliver new trigger contacts.
    void step(float dt);
    void add(Rigidbody2D& rb);
    void add(Collider2D& col);
    void release(Rigidbody2D& rb);
    void release(Collider2D& col);
    int contactsDelivered() const { return contactsDelivered_; }

private:
    class Listener;
    void sync();
    void syncBody(Rigidbody2D& rb);
    void dropBody(Rigidbody2D& rb);
    void syncCollider(Collider2D& col);
    void readBack();
    void deliver();
    b2Body* makeBody(Rigidbody2D* rb, GameObject& owner);

    Engine& engine_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    struct Began {
        Ref<Collider2D> a, b;
    };
    struct Receiver {
        ObjectRef object;
        Ref<Collider2D> other;
        uint64_t order;
    };
    std::vector<Began> began_;
    std::vector<Began> delivering_;   // kept between steps, so a step allocates nothing
    std::vector<Receiver> receivers_; // likewise
    // In the order they joined; a released one leaves an empty entry, compacted at the next step.
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    bool holes_ = false;
    void compact();
    void dropFixture(Collider2D& col);
    int contactsDelivered_ = 0;
};

} // namespace eng
