// The engine's assertions: misuse of the engine stops the program with a message that names it, and
// two engines in one process keep to their own objects and their own singletons.
#include <functional>
#include <string>
#include <vector>

#include "platform/instance_slot.h"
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
