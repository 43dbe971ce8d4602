// 2D physics: bodies moved in fixed steps, trigger contacts after the step, colliders switched on
// and off, and no sleeping.
#include "platform/physics.h"
#include "tests/engine/engine_fixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

constexpr double kStep = eng::Time::kFixedStep; // a frame of exactly one fixed step

// Writes "<own object><<other collider's object>" for every trigger contact it is told about,
// with where its own object stood at that moment.
struct Touch : eng::ComponentOf<Touch> {
    explicit Touch(Events* events) : out(events) {}
    Events* out;
    std::vector<float> xs;
    void onTrigger(eng::Collider2D& other) override {
        out->push_back(gameObject().name() + "<" + other.gameObject().name() +
                       (engine().time().inFixedStep ? "" : " (outside a fixed step)"));
        xs.push_back(transform().position().x);
    }
};

// Sets the body's velocity in its first fixed step and notes where the body stood after each step.
struct Pusher : eng::ComponentOf<Pusher> {
    eng::Vec2 velocity;
    std::vector<float> seenX;
    void fixedUpdate() override {
        seenX.push_back(transform().position().x);
        if (seenX.size() == 1) {
            gameObject().getComponent<eng::Rigidbody2D>()->setVelocity(velocity);
        }
    }
};

class Physics : public EngineTest {
protected:
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine.frame(kStep);
        }
    }
    eng::GameObject& trigger(const std::string& name, eng::Vec2 at, bool enabled = true) {
        eng::GameObject& o = engine.CreateObject(name);
        o.transform().setPosition(at);
        auto& box = o.addComponent<eng::BoxCollider2D>();
        box.isTrigger = true;
        box.setEnabled(enabled);
        o.addComponent<Touch>(&events);
        return o;
    }
    eng::GameObject& mover(const std::string& name, eng::Vec2 at, eng::Vec2 velocity) {
        eng::GameObject& o = engine.CreateObject(name);
        o.transform().setPosition(at);
        auto& rb = o.addComponent<eng::Rigidbody2D>();
        rb.gravityScale = 0;
        rb.setVelocity(velocity);
        o.addComponent<eng::BoxCollider2D>();
        o.addComponent<Touch>(&events);
        return o;
    }
};

TEST_F(Physics, AVelocitySetInAFixedStepMovesTheBodyInThatStep) {
    eng::GameObject& o = engine.CreateObject("o");
    auto& rb = o.addComponent<eng::Rigidbody2D>();
    rb.gravityScale = 0;
    o.addComponent<Pusher>().velocity = {10, 0};
    step();
    EXPECT_NEAR(o.transform().position().x, 0.2f, 1e-5) << "read back after the step";
    EXPECT_NEAR(rb.position().x, 0.2f, 1e-5);
    step();
    EXPECT_NEAR(o.transform().position().x, 0.4f, 1e-5);
    EXPECT_EQ(o.transform().position().y, 0.0f) << "gravity scale 0: no fall";
    EXPECT_NEAR(rb.velocity().x, 10, 1e-5);
}

TEST_F(Physics, TransformWritesArePushedToTheBodyBeforeTheStep) {
    eng::GameObject& o = engine.CreateObject("o");
    o.addComponent<eng::Rigidbody2D>().gravityScale = 0;
    step();
    o.transform().setPosition({3, -2, 0.5f});
    step();
    EXPECT_EQ(o.transform().position(), (eng::Vec3{3, -2, 0.5f})) << "depth is the transform's own";
    EXPECT_NEAR(o.getComponent<eng::Rigidbody2D>()->position().x, 3, 1e-6);
}

TEST_F(Physics, ABodyWithGravityScaleFalls) {
    eng::GameObject& o = engine.CreateObject("o");
    o.addComponent<eng::Rigidbody2D>().gravityScale = 1;
    step(10);
    EXPECT_LT(o.transform().position().y, -0.1f);
}

TEST_F(Physics, TriggerContactsReachBothObjectsAfterTheStepLowerCreationOrderFirstOnce) {
    for (bool moverFirst : {true, false}) {
        SCOPED_TRACE(moverFirst ? "mover created first" : "gate created first");
        events.clear();
        eng::GameObject* gate = nullptr;
        eng::GameObject* car = nullptr;
        if (moverFirst) {
            car = &mover("car", {-3, 0}, {10, 0});
            gate = &trigger("gate", {0, 0});
        } else {
            gate = &trigger("gate", {0, 5});
            car = &mover("car", {-3, 5}, {10, 0});
        }
        step(60); // through the gate and well past it
        if (moverFirst) {
            EXPECT_THAT(events, ElementsAre("car<gate", "gate<car"));
        } else {
            EXPECT_THAT(events, ElementsAre("gate<car", "car<gate"));
        }
        // the car had already been moved into the gate when it was told
        const auto& xs = car->getComponent<Touch>()->xs;
        ASSERT_EQ(xs.size(), 1u);
        EXPECT_GT(xs[0], -1.05f);
        EXPECT_LT(xs[0], -0.5f);

        // back through it: a new contact
        car->getComponent<eng::Rigidbody2D>()->setVelocity({-10, 0});
        step(60);
        EXPECT_EQ(events.size(), 4u);
        engine.Destroy(*gate);
        engine.Destroy(*car);
        step();
    }
}

TEST_F(Physics, TheBodysObjectIsToldTooWhenTheColliderSitsOnAChild) {
    eng::GameObject& train = engine.CreateObject("train");
    train.addComponent<eng::Rigidbody2D>().gravityScale = 0;
    train.addComponent<Touch>(&events);
    eng::GameObject& nose = engine.CreateObject("nose", &train);
    nose.transform().setLocalPosition({2, 0, 0});
    auto& c = nose.addComponent<eng::CircleCollider2D>();
    c.isTrigger = true;
    c.radius = 0.25f;
    nose.addComponent<Touch>(&events);
    eng::GameObject& wall = engine.CreateObject("wall");
    wall.transform().setPosition({2, 0, 0});
    wall.addComponent<eng::BoxCollider2D>();
    wall.addComponent<Touch>(&events);
    step(3);
    EXPECT_THAT(events, ElementsAre("train<wall", "nose<wall", "wall<nose"));
    EXPECT_EQ(c.attachedRigidbody(), train.getComponent<eng::Rigidbody2D>());
}

TEST_F(Physics, AChildColliderTravellingWithItsBodyIsReportedOnce) {
    eng::GameObject& train = engine.CreateObject("train");
    train.transform().setPosition({-40, 0.5f, 0});
    auto& rb = train.addComponent<eng::Rigidbody2D>();
    rb.gravityScale = 0;
    rb.setVelocity({7.3f, 0});
    eng::GameObject& nose = engine.CreateObject("nose", &train);
    nose.transform().setLocalPosition({0.37f, 0, 0});
    nose.addComponent<eng::BoxCollider2D>().isTrigger = true;
    // a long strip: the contact begins once and lasts while the train runs along it
    eng::GameObject& strip = engine.CreateObject("strip");
    strip.addComponent<eng::BoxCollider2D>().size = {200, 1};
    strip.addComponent<Touch>(&events);
    step(300);
    EXPECT_GT(train.transform().position().x, 0);
    EXPECT_THAT(events, ElementsAre("strip<nose"));
}

// A static collider or body is set from its transform only once that, or a parent, has changed:
// one moved through its parent, or still, must be where its transform says all the same.
TEST_F(Physics, StaticCollidersAndBodiesFollowTheirParentsAndStayPutOtherwise) {
    eng::GameObject& rack = engine.CreateObject("rack");
    eng::GameObject& gate = trigger("gate", {0, 0});
    gate.transform().setParent(&rack);
    eng::GameObject& post = engine.CreateObject("post", &rack);
    post.addComponent<eng::Rigidbody2D>().bodyType = eng::BodyType::Static;
    post.addComponent<eng::BoxCollider2D>().isTrigger = true;
    post.addComponent<Touch>(&events);
    mover("car", {5, 0}, {0, 0}).getComponent<eng::BoxCollider2D>()->size = {0.5f, 0.5f};
    step(5);
    EXPECT_TRUE(events.empty()) << "nothing meets the car while the rack stands at 0";
    rack.transform().setPosition({5, 0, 0});
    step(2);
    EXPECT_THAT(events, ElementsAre("gate<car", "car<gate", "post<car", "car<post"));
    EXPECT_NEAR(post.getComponent<eng::Rigidbody2D>()->position().x, 5, 1e-6);
    // turned a quarter about the car, the gate keeps touching it: nothing begins again
    events.clear();
    rack.transform().setEulerAngles({0, 0, 90});
    step(2);
    EXPECT_TRUE(events.empty());
    rack.transform().setPosition({-5, 0, 0});
    step(5);
    events.clear();
    rack.transform().setPosition({5, 0, 0});
    step(2);
    EXPECT_THAT(events, ElementsAre("gate<car", "car<gate", "post<car", "car<post"))
        << "moved away and back: the contacts begin anew";
}

TEST_F(Physics, AColliderSwitchedOnWhileOverlappingReportsAfterTheNextStep) {
    mover("car", {0, 0}, {0, 0});
    eng::GameObject& gate = trigger("gate", {0.2f, 0}, /*enabled=*/false);
    step(5);
    EXPECT_TRUE(events.empty()) << "a disabled collider takes part in no contact";
    gate.getComponent<eng::BoxCollider2D>()->setEnabled(true);
    EXPECT_TRUE(events.empty());
    step();
    EXPECT_THAT(events, ElementsAre("car<gate", "gate<car"));
}

TEST_F(Physics, AnInactiveObjectTakesPartInNoContact) {
    mover("car", {0, 0}, {0, 0});
    eng::GameObject& gate = trigger("gate", {0.2f, 0});
    gate.setActive(false);
    step(5);
    EXPECT_TRUE(events.empty());
    gate.setActive(true);
    step();
    EXPECT_THAT(events, ElementsAre("car<gate", "gate<car"));
    // switched off and on again while it overlaps: a new contact
    gate.setActive(false);
    step();
    gate.setActive(true);
    step();
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(Physics, ARestingBodyDoesNotFallAsleep) {
    // Box2D would put a body at rest for half a second to sleep, and a sleeping body against a
    // static trigger reports nothing.
    mover("car", {0, 0}, {0, 0});
    step(100);
    trigger("gate", {0.2f, 0});
    step();
    EXPECT_THAT(events, ElementsAre("car<gate", "gate<car"));
}

TEST_F(Physics, TwoStaticCollidersMakeNoContact) {
    trigger("a", {0, 0});
    trigger("b", {0.2f, 0});
    step(3);
    EXPECT_TRUE(events.empty());
}

TEST_F(Physics, CollidersAndBodiesMayGoAtAnyTime) {
    // gone before the world ever built them, gone together, and a body removed under its collider
    eng::GameObject& early = trigger("early", {0, 0});
    engine.Destroy(early);
    step();
    eng::GameObject& car = mover("car", {0, 0}, {0, 0});
    trigger("gate", {0.2f, 0});
    step();
    EXPECT_EQ(events.size(), 2u);
    engine.Destroy(*car.getComponent<eng::Rigidbody2D>());
    step(3);
    // the car's collider now stands on a static body of its own: no contact with a static gate
    engine.Destroy(car);
    step(3);
    EXPECT_EQ(events.size(), 2u);
}

TEST(Bounds, ABoxColliderReducesToItsWorldBounds) {
    eng::Trace trace;
    eng::RecordingServices rec(trace);
    eng::Engine engine(rec.services(), eng::Prefs(), eng::Resources());
    eng::GameObject& o = engine.CreateObject("o");
    o.transform().setPosition({1, 2, 3});
    o.transform().setLocalScale({2, 1, 1});
    auto& box = o.addComponent<eng::BoxCollider>();
    box.center = {0.5f, 0, 0};
    box.size = {1, 2, 4};
    eng::Bounds b = box.bounds();
    EXPECT_EQ(b.min, (eng::Vec3{1, 1, 1}));
    EXPECT_EQ(b.max, (eng::Vec3{3, 3, 5}));
    EXPECT_EQ(b.center(), (eng::Vec3{2, 2, 3}));
}

} // namespace
} // namespace enginetest
