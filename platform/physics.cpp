#include "platform/physics.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <string>

#include "platform/assert.h"
#include "platform/engine.h"
#include "platform/physics_world.h"

// Box2D times every step, and every island of bodies within it, for a profile that the game never
// reads: two to four clock reads an island, which cost a sixth of a headless game's time. These
// definitions take the place of its timer's (the library calls them through its symbol table) and
// read no clock; the profile then says 0 ms throughout.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}

namespace eng {

namespace {
float headingOf(const Transform& t) {
    return t.rotation().eulerZ() * kDegToRad;
}

[[maybe_unused]] bool allFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
[[maybe_unused]] bool allFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// Box2D checks nothing it is given: a value that is not a number would spread through the contacts to
// every body it touches, and the game would go on with a world that is no longer the board.
[[maybe_unused]] std::string notFinite(const char* what, const GameObject& o) {
    return std::string(what) + " of '" + o.name() + "' is not a finite number";
}
} // namespace

// ---------------------------------------------------------------- components

Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : ComponentOf<Rigidbody2D>(o), bodyType(o.bodyType), gravityScale(o.gravityScale),
      velocity_(o.velocity_) {}

Rigidbody2D::~Rigidbody2D() {
    // also without a Box2D body yet: the world lists it from its wake step on
    if (world_ != nullptr) {
        // Without this the world's list would keep a pointer to a dead component.
        world_->release(*this);
    }
}

Vec2 Rigidbody2D::velocity() const {
    if (body_ != nullptr) {
        b2Vec2 v = body_->GetLinearVelocity();
        return {v.x, v.y};
    }
    // No body yet, or it was dropped: this is the last value set, not the speed the simulation had
    // reached.
    return velocity_;
}

void Rigidbody2D::setVelocity(Vec2 v) {
    PLINTHAR_ASSERT(allFinite(v), notFinite("the velocity given to the body", gameObject()));
    velocity_ = v;
    if (body_ != nullptr) {
        body_->SetLinearVelocity({v.x, v.y});
    }
}

// A transform moved since the last step does not show here until the next sync pushes it to the
// body.
Vec2 Rigidbody2D::position() const {
    if (body_ != nullptr) {
        b2Vec2 p = body_->GetPosition();
        return {p.x, p.y};
    }
    return transform().position().xy();
}

void Rigidbody2D::awake() {
    // Only lists the component; its body is made in the next sync, from the settings it has by
    // then.
    engine().physics().add(*this);
}

// Only the settings are copied. The fixture, body and world pointers stay null, so two colliders
// never claim one fixture and the copy is listed by its own awake.
Collider2D::Collider2D(const Collider2D& o) : Component(o), isTrigger(o.isTrigger), offset(o.offset) {}

Collider2D::~Collider2D() {
    if (world_ != nullptr) {
        // The fixture carries a raw pointer to this collider, so it has to go before the collider
        // does.
        world_->release(*this);
    }
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return gameObject().getComponentInParent<Rigidbody2D>();
}
void Collider2D::awake() {
    engine().physics().add(*this);
}

// The centre goes through the whole transform, while the half size takes only the scale: rotation
// does not widen the box.
Bounds BoxCollider::bounds() const {
    Vec3 c = transform().transformPoint(center);
    Vec3 s = transform().lossyScale();
    // fabs keeps min below max on a mirrored object: size 2 at scale -3 gives a half size of 3,
    // not -3.
    Vec3 half{std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
    return {c - half, c + half};
}

// ---------------------------------------------------------------- world

class PhysicsWorld::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& w) : w_(w) {}
    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        // One sensor in the pair is enough; only solid against solid is dropped.
        if (!fa->IsSensor() && !fb->IsSensor()) {
            return; // only trigger contacts are reported to the game
        }
        // Box2D keeps a fixture's owner as an integer; it was a pointer to the collider
        auto* ca =
            reinterpret_cast<Collider2D*>(fa->GetUserData().pointer); // NOLINT(performance-no-int-to-ptr)
        auto* cb =
            reinterpret_cast<Collider2D*>(fb->GetUserData().pointer); // NOLINT(performance-no-int-to-ptr)
        // act after the step, never inside the callback: the world is locked now
        w_.began_.push_back({Ref<Collider2D>(ca), Ref<Collider2D>(cb)});
    }

private:
    PhysicsWorld& w_;
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), world_(std::make_unique<b2World>(b2Vec2{0.0f, -9.81f})),
      listener_(std::make_unique<Listener>(*this)) {
    world_->SetAllowSleeping(false); // a sleeping body against a static one reports nothing
    world_->SetContactListener(listener_.get());
}

// Components may outlive the world. With their pointers cleared, their destructors skip release
// and velocity() and position() fall back to their own values. The Box2D bodies themselves go with
// world_ afterwards.
PhysicsWorld::~PhysicsWorld() {
    for (Collider2D* c : colliders_) {
        if (c != nullptr) {
            c->fixture_ = nullptr;
            c->ownBody_ = nullptr;
            c->builtOn_ = nullptr;
            c->builtOnBody_ = nullptr;
            c->world_ = nullptr;
        }
    }
    for (Rigidbody2D* b : bodies_) {
        if (b != nullptr) {
            b->body_ = nullptr;
            b->fixturesHere_.clear();
            b->world_ = nullptr;
        }
    }
}

// Does nothing for a collider without a fixture, so callers need not check. Taking the collider
// off its rigidbody's list matters as much as destroying the fixture: dropBody writes through the
// pointers in that list.
void PhysicsWorld::dropFixture(Collider2D& col) {
    if (col.fixture_ != nullptr && col.builtOn_ != nullptr) {
        col.builtOn_->DestroyFixture(col.fixture_);
    }
    if (col.builtOnBody_ != nullptr) {
        std::erase(col.builtOnBody_->fixturesHere_, &col);
    }
    col.fixture_ = nullptr;
    col.builtOn_ = nullptr;
    col.builtOnBody_ = nullptr;
}

// syncBody calls this on each step for a body that is not wanted, hence the early return.
void PhysicsWorld::dropBody(Rigidbody2D& rb) {
    if (rb.body_ == nullptr) {
        return;
    }
    // the fixtures on it go with it; their colliders build them again where they belong
    for (Collider2D* c : rb.fixturesHere_) {
        // DestroyBody frees these fixtures, so a pointer left here would make dropFixture destroy
        // one a second time.
        c->fixture_ = nullptr;
        c->builtOn_ = nullptr;
        c->builtOnBody_ = nullptr;
    }
    rb.fixturesHere_.clear();
    world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
}

void PhysicsWorld::release(Rigidbody2D& rb) {
    dropBody(rb);
    rb.world_ = nullptr;
    // The slot is blanked, not erased, so the other worldIndex_ values stay right and a loop over
    // the list is not shifted under its feet.
    bodies_[rb.worldIndex_] = nullptr;
    holes_ = true;
}

void PhysicsWorld::release(Collider2D& col) {
    // The fixture may hang on the collider's own body, so it goes first, while builtOn_ still
    // points to a live body.
    dropFixture(col);
    if (col.ownBody_ != nullptr) {
        world_->DestroyBody(col.ownBody_);
        col.ownBody_ = nullptr;
    }
    col.world_ = nullptr;
    colliders_[col.worldIndex_] = nullptr;
    holes_ = true;
}

// Runs only at the start of sync, before the lists are walked. Erasing shifts the later entries,
// so the indices are written anew: in [A, empty, C], C moves from 2 to 1, and with its old index
// release would write past the end.
void PhysicsWorld::compact() {
    std::erase(bodies_, nullptr);
    std::erase(colliders_, nullptr);
    for (size_t i = 0; i < bodies_.size(); ++i) {
        bodies_[i]->worldIndex_ = i;
    }
    for (size_t i = 0; i < colliders_.size(); ++i) {
        colliders_[i]->worldIndex_ = i;
    }
    holes_ = false;
}

namespace {
b2BodyType box2dType(const Rigidbody2D* rb) {
    // A collider without a rigidbody counts as scenery that never moves by itself.
    return rb == nullptr                         ? b2_staticBody
           : rb->bodyType == BodyType::Dynamic   ? b2_dynamicBody
           : rb->bodyType == BodyType::Kinematic ? b2_kinematicBody
                                                 : b2_staticBody;
}
} // namespace

b2Body* PhysicsWorld::makeBody(Rigidbody2D* rb, GameObject& owner) {
    b2BodyDef def;
    def.type = box2dType(rb);
    Vec3 p = owner.transform().position();
    PLINTHAR_ASSERT(allFinite(p) && std::isfinite(headingOf(owner.transform())),
                    notFinite("the place or heading", owner));
    def.position = {p.x, p.y};
    def.angle = headingOf(owner.transform());
    def.gravityScale = rb != nullptr ? rb->gravityScale : 0.0f;
    def.allowSleep = false;
    def.bullet = false;
    def.fixedRotation = true; // the game sets headings itself
    if (rb != nullptr) {
        def.linearVelocity = {rb->velocity_.x, rb->velocity_.y};
    }
    return world_->CreateBody(&def);
}

void PhysicsWorld::add(Rigidbody2D& rb) {
    // A component already listed is not added twice; release() resets world_, so it could join
    // again later.
    if (rb.world_ == nullptr) {
        rb.world_ = this;
        rb.worldIndex_ = bodies_.size();
        bodies_.push_back(&rb);
    }
}

void PhysicsWorld::add(Collider2D& col) {
    if (col.world_ == nullptr) {
        col.world_ = this;
        col.worldIndex_ = colliders_.size();
        colliders_.push_back(&col);
    }
}

namespace {
// Failing any of these drops the body or fixture at the next sync; passing again builds a new one.
bool wantedInWorld(const Component& c) {
    return c.enabled() && !c.isDestroyed() && c.gameObject().isLive();
}

// Transform arithmetic leaves rounding noise in the last bits as bodies travel; a fixture is only
// rebuilt (which would make Box2D report its contacts as new) for a real change.
bool nearlyEqual(Vec3 a, Vec3 b) {
    constexpr float kTolerance = 1e-4f;
    return std::fabs(a.x - b.x) <= kTolerance && std::fabs(a.y - b.y) <= kTolerance &&
           std::fabs(a.z - b.z) <= kTolerance;
}

// `t`'s heading, as headingOf gives it, worked out again only for a rotation other than the last one
// (a train part that drives straight on keeps its rotation step after step).
float keptHeadingOf(const Transform& t, KeptHeading& kept) {
    const Quat q = t.rotation();
    if (!kept.known || !sameBits(q, kept.from)) {
        kept = {q, q.eulerZ() * kDegToRad, true};
    }
    return kept.heading;
}

void pushPose(b2Body* body, const Transform& t, float angle) {
    Vec3 p = t.position();
    PLINTHAR_ASSERT(allFinite(p) && std::isfinite(angle), notFinite("the place or heading", t.gameObject()));
    b2Vec2 bp = body->GetPosition();
    if (bp.x != p.x || bp.y != p.y || body->GetAngle() != angle) {
        body->SetTransform({p.x, p.y}, angle);
    }
}
} // namespace

void PhysicsWorld::syncBody(Rigidbody2D& rb) {
    bool wanted = wantedInWorld(rb);
    if (!wanted) {
        dropBody(rb);
        return;
    }
    if (rb.body_ == nullptr) {
        rb.body_ = makeBody(&rb, rb.gameObject());
        rb.posedAt_ = Transform::changeClock();
    } else {
        // a static body moves only when its transform does; the others are set from it every step
        if (rb.body_->GetType() != b2_staticBody || rb.transform().lastChange() > rb.posedAt_) {
            pushPose(rb.body_, rb.transform(), keptHeadingOf(rb.transform(), rb.heading_));
            rb.posedAt_ = Transform::changeClock();
        }
        if (rb.body_->GetType() != box2dType(&rb)) {
            rb.body_->SetType(box2dType(&rb));
        }
    }
    PLINTHAR_ASSERT(std::isfinite(rb.gravityScale), notFinite("the gravity scale", rb.gameObject()));
    rb.body_->SetGravityScale(rb.gravityScale);
}

void PhysicsWorld::syncCollider(Collider2D& col) {
    if (!wantedInWorld(col)) {
        dropFixture(col);
        if (col.ownBody_ != nullptr) {
            world_->DestroyBody(col.ownBody_);
            col.ownBody_ = nullptr;
        }
        return;
    }
    if (col.attachedVersion_ != engine_.structureVersion()) {
        col.attachedCache_ = col.attachedRigidbody();
        col.attachedVersion_ = engine_.structureVersion();
    }
    Rigidbody2D* rb = col.attachedCache_;
    b2Body* target = rb != nullptr ? rb->body_ : nullptr;
    const uint64_t changed =
        std::max(col.transform().lastChange(), rb != nullptr ? rb->transform().lastChange() : 0);
    if (target == nullptr) {
        // its own body is a static one: moved only when the transform is
        if (col.ownBody_ == nullptr) {
            col.ownBody_ = makeBody(nullptr, col.gameObject());
        } else if (changed > col.fittedAt_) {
            pushPose(col.ownBody_, col.transform(), headingOf(col.transform()));
        }
        target = col.ownBody_;
    } else if (col.ownBody_ != nullptr) {
        dropFixture(col);
        world_->DestroyBody(col.ownBody_);
        col.ownBody_ = nullptr;
    }
    // unmoved, on the body it was fitted to: it sits there as it did
    if (col.fixture_ != nullptr && col.builtOn_ == target && changed <= col.fittedAt_) {
        return;
    }
    col.fittedAt_ = Transform::changeClock();
    // where the collider sits in the body's frame: world offset turned back by the body's heading
    Vec3 local;
    if (target != col.ownBody_) {
        Vec3 d = col.transform().position() - rb->transform().position();
        float a = -target->GetAngle();
        local = {d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a), 0};
    }
    Vec3 scale = col.transform().lossyScale();
    if (col.fixture_ != nullptr && col.builtOn_ == target && nearlyEqual(col.builtLocal_, local) &&
        nearlyEqual(col.builtScale_, scale)) {
        return;
    }
    dropFixture(col);
    b2FixtureDef def;
    def.isSensor = col.isTrigger;
    def.density = 1.0f;
    def.friction = 0.0f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&col);
    b2PolygonShape box;
    b2CircleShape circle;
    PLINTHAR_ASSERT(allFinite(col.offset) && allFinite(scale),
                    notFinite("the collider's offset or scale", col.gameObject()));
    b2Vec2 center{local.x + col.offset.x * scale.x, local.y + col.offset.y * scale.y};
    if (auto* b = dynamic_cast<BoxCollider2D*>(&col)) {
        PLINTHAR_ASSERT(allFinite(b->size), notFinite("the box collider's size", col.gameObject()));
        box.SetAsBox(std::max(0.001f, std::fabs(b->size.x * scale.x) * 0.5f),
                     std::max(0.001f, std::fabs(b->size.y * scale.y) * 0.5f), center, 0.0f);
        def.shape = &box;
    } else if (auto* c = dynamic_cast<CircleCollider2D*>(&col)) {
        PLINTHAR_ASSERT(std::isfinite(c->radius),
                        notFinite("the circle collider's radius", col.gameObject()));
        circle.m_p = center;
        circle.m_radius = std::max(0.001f, c->radius * std::max(std::fabs(scale.x), std::fabs(scale.y)));
        def.shape = &circle;
    } else {
        return;
    }
    col.fixture_ = target->CreateFixture(&def);
    col.builtOn_ = target;
    if (target != col.ownBody_) {
        col.builtOnBody_ = rb;
        rb->fixturesHere_.push_back(&col);
    }
    col.builtLocal_ = local;
    col.builtScale_ = scale;
}

void PhysicsWorld::sync() {
    if (holes_) {
        compact();
    }
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (bodies_[i] != nullptr) {
            syncBody(*bodies_[i]);
        }
    }
    for (size_t i = 0; i < colliders_.size(); ++i) {
        if (colliders_[i] != nullptr) {
            syncCollider(*colliders_[i]);
        }
    }
    // Every dynamic body weighs 1, whatever its shapes: Box2D would weigh a body by the area of its
    // fixtures, and give one without fixtures no mass, so gravity would never pull it.
    for (Rigidbody2D* rb : bodies_) {
        if (rb != nullptr && rb->body_ != nullptr && rb->body_->GetType() == b2_dynamicBody &&
            rb->body_->GetMass() != 1.0f) {
            // Set after the colliders, because adding or destroying a fixture makes Box2D
            // recompute the mass. The fields are mass, centre of mass and rotational inertia.
            b2MassData unit{1.0f, {0.0f, 0.0f}, 1.0f};
            rb->body_->SetMassData(&unit);
        }
    }
}

// Only the position comes back, and z stays the game's own. The heading is not read, since bodies
// have fixed rotation.
void PhysicsWorld::readBack() {
    for (Rigidbody2D* rb : bodies_) {
        if (rb == nullptr || rb->body_ == nullptr || rb->body_->GetType() == b2_staticBody) {
            continue;
        }
        b2Vec2 p = rb->body_->GetPosition();
        Vec3 now = rb->transform().position();
        // A body at rest leaves its transform untouched.
        if (now.x != p.x || now.y != p.y) {
            rb->transform().setPosition({p.x, p.y, now.z});
        }
    }
}

void PhysicsWorld::deliver() {
    // handlers may start new contacts' work; walk a list that no longer grows
    delivering_.clear();
    // The two vectors trade buffers, so both keep their capacity from step to step.
    delivering_.swap(began_);
    std::vector<Receiver>& receivers = receivers_;
    for (const Began& pair : delivering_) {
        Collider2D* a = pair.a.get();
        Collider2D* b = pair.b.get();
        // A handler for an earlier pair may have destroyed one of these colliders.
        if (a == nullptr || b == nullptr) {
            continue;
        }
        receivers.clear();
        auto addSide = [&](Collider2D* self, const Ref<Collider2D>& other) {
            GameObject& o = self->gameObject();
            receivers.push_back({ObjectRef(o), other, o.creationOrder()});
            // A collider on a child object is also reported to its rigidbody's object. When both
            // are the same object it is added once, so its components are not called twice.
            if (Rigidbody2D* rb = self->attachedRigidbody(); rb != nullptr && &rb->gameObject() != &o) {
                receivers.push_back({ObjectRef(rb->gameObject()), other, rb->gameObject().creationOrder()});
            }
        };
        addSide(a, pair.b);
        addSide(b, pair.a);
        // at most four receivers: a stable insertion sort, where std::stable_sort would take a buffer
        for (size_t i = 1; i < receivers.size(); ++i) {
            // Lowest creationOrder first: 7, 3, 9, 3 becomes 3, 3, 7, 9. The strict comparison
            // keeps equal ones in the order they were added.
            for (size_t j = i; j > 0 && receivers[j].order < receivers[j - 1].order; --j) {
                std::swap(receivers[j], receivers[j - 1]);
            }
        }
        for (const Receiver& r : receivers) {
            GameObject* o = r.object.get();
            // Any handler may destroy or deactivate this object, destroy the other collider or
            // change the component list, so the references, the active state and the size are read
            // again for each component.
            for (size_t i = 0; o != nullptr && i < o->components().size(); ++i) {
                Collider2D* other = r.other.get();
                if (other == nullptr || !o->activeInHierarchy()) {
                    break;
                }
                Component* c = o->components()[i].get();
                if (!c->isDestroyed()) {
                    c->onTrigger(*other);
                }
                o = r.object.get();
            }
        }
        // Counts pairs, not the calls made for them.
        ++contactsDelivered_;
    }
    delivering_.clear();
}

void PhysicsWorld::step(float dt) {
    sync();
    // The last two arguments are the velocity and position iterations of the solver.
    world_->Step(dt, 8, 3);
    readBack();
    // Comes last, so handlers see the positions of this step and run while the Box2D world is
    // unlocked.
    deliver();
}

} // namespace eng
