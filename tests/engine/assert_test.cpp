// The engine's assertions: misuse of the engine stops the program with a message that names it (a
// frame's step, a frame inside a frame, values handed to the physics and the interface that are not
// numbers), and two engines in one process keep to their own objects and their own singletons.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/instance_slot.h"
#include "platform/interface.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "tests/engine/engine_fixture.h"

namespace enginetest {
namespace {

struct Pointer : eng::ComponentOf<Pointer> {
    eng::Ref<Pointer> other;
    eng::ObjectRef object;
    bool useInUpdate = false;
    void update() override {
        if (useInUpdate) {
            (void)object.get();
        }
    }
    void visitRefs(eng::RefVisitor& v) override {
        v(other);
        v(object);
    }
};

// A component whose visitRefs forgets its other reference fields: a plain one, a list, a callable.
struct Forgetful : eng::ComponentOf<Forgetful> {
    eng::ObjectRef listed;
    eng::ObjectRef forgotten;
    std::vector<eng::ObjectRef> forgottenList;
    std::function<void()> forgottenCall;
    void visitRefs(eng::RefVisitor& v) override { v(listed); }
};

struct Labelled : eng::ComponentOf<Labelled> {
    std::string label;
};

struct Lonely : eng::ComponentOf<Lonely> {
    static inline eng::InstanceSlot<Lonely> Instance;
    bool claimed = false;
    void awake() override { claimed = eng::claimInstanceSlot(Instance, *this); }
};

struct Side {
    Side() : rec(trace), engine(rec.services(), eng::Prefs(), eng::Resources()) {}
    eng::Trace trace;
    eng::RecordingServices rec;
    eng::Engine engine;
};

class Assertions : public EngineTest {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(Assertions, DereferencingAnEmptyReferenceStopsWithAMessage) {
    eng::Ref<Pointer> empty;
    eng::ObjectRef none;
    EXPECT_DEATH((void)empty->other, "an empty reference was dereferenced");
    EXPECT_DEATH((void)none->name(), "an empty object reference was dereferenced");
    // a reference whose target is gone is as empty
    eng::GameObject& o = engine.CreateObject("o");
    eng::ObjectRef gone = o;
    engine.Destroy(o);
    frame();
    EXPECT_FALSE(gone);
    EXPECT_DEATH((void)gone->name(), "an empty object reference was dereferenced");
}

TEST_F(Assertions, AReferenceOfAnotherLiveEngineUsedDuringAFrameStopsWithAMessage) {
    Side other;
    eng::GameObject& there = other.engine.CreateObject("there");
    Pointer& here = engine.CreateObject("here").addComponent<Pointer>();
    here.object = there;
    EXPECT_EQ(here.object.get(), &there) << "outside any frame a reference resolves in its own engine";
    here.useInUpdate = true;
    EXPECT_DEATH(frame(), "a reference of another engine was used while this engine runs its frame");
}

TEST_F(Assertions, HandingAnEngineAnObjectOfAnotherEngineStopsWithAMessage) {
    Side other;
    eng::GameObject& foreignTemplate = other.engine.CreateTemplate("T");
    eng::GameObject& foreign = other.engine.CreateObject("F");
    EXPECT_DEATH(engine.Instantiate(foreignTemplate), "a template of another engine was copied");
    EXPECT_DEATH(engine.Destroy(foreign), "destroy an object of another engine");
    EXPECT_DEATH(engine.CreateObject("child", &foreign), "under a parent of another engine");
    eng::GameObject& mine = engine.CreateObject("mine");
    EXPECT_DEATH(mine.transform().setParent(&foreign), "under a parent of another engine");
}

TEST_F(Assertions, AReferenceFieldLeftOutOfVisitRefsIsCaughtWhenATemplateIsCopied) {
    eng::GameObject& tmpl = engine.CreateTemplate("Wagon");
    eng::GameObject& part = engine.CreateObject("Part", &tmpl);
    auto& f = tmpl.addComponent<Forgetful>();
    f.listed = part;
    eng::GameObject& outside = engine.CreateObject("outside");
    f.forgotten = outside; // pointing out of the template: nothing to remap, so nothing wrong
    eng::GameObject& copy = engine.Instantiate(tmpl);
    EXPECT_EQ(copy.getComponent<Forgetful>()->listed.get(), copy.transform().child(0));

    f.forgotten = part; // pointing into the template, and not listed: the copy would point back
    EXPECT_DEATH(engine.Instantiate(tmpl), "Forgetful holds a reference into the original that its visitRefs "
                                           "does not list");
    f.forgotten = outside;
    f.forgottenList = {outside, part}; // in a list
    EXPECT_DEATH(engine.Instantiate(tmpl), "Forgetful holds a reference into the original");
    f.forgottenList.clear();
    f.forgottenCall = [target = eng::ObjectRef(part)] {
        (void)target.get();
    }; // in a stored callable
    EXPECT_DEATH(engine.Instantiate(tmpl), "Forgetful holds a reference into the original");
}

TEST_F(Assertions, BytesThatOnlyResembleAReferenceIntoTheOriginalAreNoReference) {
    // A short string's buffer holds, past its text, what its memory held before: here the engine and
    // serial of a reference into the template, behind text of its own where the slot would be.
    eng::GameObject& tmpl = engine.CreateTemplate("Block");
    eng::Handle stale = eng::detail::handleOf(tmpl);
    stale.slot = 0x34; // "4"
    std::string text(reinterpret_cast<const char*>(&stale), 15);
    ASSERT_EQ(text.back(), '\0') << "the serial's last byte is the string's end";
    tmpl.addComponent<Labelled>().label = text;
    eng::GameObject& copy = engine.Instantiate(tmpl);
    EXPECT_EQ(copy.getComponent<Labelled>()->label, text);
}

TEST_F(Assertions, AFrameStepThatIsNotFiniteOrIsNegativeStopsWithAMessage) {
    for (double step : {std::nan(""), std::numeric_limits<double>::infinity(), -kFrame}) {
        SCOPED_TRACE(step);
        EXPECT_DEATH(engine.frame(step), "a frame was run with a step of .* s; a frame's step is finite");
    }
    engine.frame(0); // a frame of no time is one
    for (float scale : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(scale);
        engine.time().timeScale = scale;
        EXPECT_DEATH(frame(), "the time scale is .*; it is finite and not negative");
    }
    engine.time().timeScale = 0; // a level that stands still
    frame();
}

TEST_F(Assertions, AFrameRunFromInsideAFrameOfTheSameEngineStopsWithAMessage) {
    Probe& p = engine.CreateObject("p").addComponent<Probe>(&events, "p");
    p.onUpdate = [this](Probe&) {
        frame();
    };
    EXPECT_DEATH(frame(), "a frame was run from inside a frame of the same engine");
    // another engine's frame inside this one is its own
    Side other;
    p.onUpdate = [&other](Probe&) {
        other.engine.frame(kFrame);
    };
    frame();
    EXPECT_EQ(other.engine.time().frameCount, 1);
}

TEST_F(Assertions, PhysicsGivenAValueThatIsNotFiniteStopsWithAMessage) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    eng::GameObject& train = engine.CreateObject("Train");
    auto& body = train.addComponent<eng::Rigidbody2D>();
    train.addComponent<eng::BoxCollider2D>();
    frame();
    EXPECT_DEATH(body.setVelocity({nan, 0}),
                 "the velocity given to the body of 'Train' is not a finite number");
    EXPECT_DEATH(body.setVelocity({0, -inf}), "the velocity given to the body of 'Train'");
    body.setVelocity({3, 0}); // finite: taken

    // what the fixed step hands to Box2D (0.05 s is long enough for one)
    const eng::Vec3 nowhere{nan, 0, 0}, twice{2, 2, 2};
    const eng::Vec2 noSize{nan, 1};
    EXPECT_DEATH(
        {
            train.transform().setPosition(nowhere);
            engine.frame(0.05);
        },
        "the place or heading of 'Train' is not a finite number");
    EXPECT_DEATH(
        {
            body.gravityScale = inf;
            engine.frame(0.05);
        },
        "the gravity scale of 'Train'");
    EXPECT_DEATH(
        {
            train.getComponent<eng::BoxCollider2D>()->size = noSize;
            train.transform().setLocalScale(twice); // a fixture is built anew only when it changes
            engine.frame(0.05);
        },
        "the box collider's size of 'Train'");
    eng::GameObject& post = engine.CreateObject("Post"); // a collider without a body: a static one
    auto& circle = post.addComponent<eng::CircleCollider2D>();
    circle.radius = nan;
    EXPECT_DEATH(engine.frame(0.05), "the circle collider's radius of 'Post'");
    circle.radius = 0.5f;
    circle.offset = {inf, 0};
    EXPECT_DEATH(engine.frame(0.05), "the collider's offset or scale of 'Post'");
}

TEST_F(Assertions, AnInterfaceRectThatIsNotFiniteStopsWithAMessage) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    eng::GameObject& canvas = engine.CreateObject("Canvas");
    auto& c = canvas.addComponent<eng::Canvas>();
    eng::GameObject& button = engine.CreateObject("Close", &canvas);
    auto& b = button.addComponent<eng::Button>();
    b.rect = {{0, 0}, {200, 100}};
    frame();
    eng::InputFrame press;
    press.pointer = {true, true, false, {540, 960}};
    frame(press);
    b.rect.size = {nan, 100};
    EXPECT_DEATH(frame(press), "the rect of the interface element 'Close' is not finite numbers");
    EXPECT_DEATH((void)eng::screenPointOf(engine, button), "the rect of the interface element 'Close'");
    b.rect = {{0, 0}, {200, 100}};
    EXPECT_DEATH(eng::moveToScreenPoint(engine, button, {nan, 0}), "'Close' was asked to move to a point");
    c.scaleFactor = nan;
    EXPECT_DEATH((void)eng::screenPointOf(engine, button), "a canvas' scale factor is not a finite number");
}

TEST(TwoEngines, MakingAnEngineEmptiesTheInstanceSlotsSoEachClaimsItsOwnSingleton) {
    Side first;
    Lonely& a = first.engine.CreateObject("a").addComponent<Lonely>();
    ASSERT_TRUE(a.claimed);
    Side second; // made while the first is alive
    EXPECT_FALSE(Lonely::Instance) << "the slot no longer holds the first engine's singleton";
    Lonely& b = second.engine.CreateObject("b").addComponent<Lonely>();
    EXPECT_TRUE(b.claimed) << "the second engine's singleton is not destroyed for the first one's";
    EXPECT_EQ(Lonely::Instance.get(), &b);
    // both engines still run, each with its own objects
    second.engine.frame(kFrame);
    first.engine.frame(kFrame);
    EXPECT_TRUE(eng::ObjectRef(a.gameObject()));
    EXPECT_TRUE(eng::ObjectRef(b.gameObject()));
}

TEST(TwoEngines, AReferenceOfAnEngineThatIsGoneReadsEmptyWithoutAnAssertion) {
    eng::ObjectRef old;
    {
        Side gone;
        old = gone.engine.CreateObject("o");
        ASSERT_TRUE(old);
    }
    Side now;
    now.engine.CreateObject("o");
    EXPECT_FALSE(old);
    now.engine.frame(kFrame); // read during a frame of another engine: still just empty
    Pointer& p = now.engine.CreateObject("p").addComponent<Pointer>();
    p.object = old;
    p.useInUpdate = true;
    now.engine.frame(kFrame);
    EXPECT_FALSE(p.object);
}

} // namespace
} // namespace enginetest
