// Templates and their copies, and weak references to objects and components.
#include "tests/engine/engine_fixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

// A component with every kind of reference field, and what it saw in its wake step.
struct Holder : eng::ComponentOf<Holder> {
    int value = 0;
    eng::Ref<Holder> partner;
    eng::ObjectRef part;
    eng::ObjectRef outside;
    std::vector<eng::Ref<Holder>> all;

    // These four record what awake() saw. A heading of -1 stands for "has not woken", because a
    // read heading lies from 0 up to but not including 360.
    eng::Vec3 wokeAt;
    eng::Vec3 wokeLocal;
    float wokeHeading = -1;
    std::string wokeUnder;

    // Stores the pose at the moment of waking, so that a test can tell a pose set before the wake
    // step from one corrected afterwards. Reading the transform later would show the same numbers
    // in both cases.
    void awake() override {
        wokeAt = transform().position();
        wokeLocal = transform().localPosition();
        wokeHeading = transform().eulerAngles().z;
        eng::GameObject* p = transform().parent();
        wokeUnder = p != nullptr ? p->name() : "";
    }
    // Hands over every reference field, the vector included, so that references can be redirected
    // when an object is copied. A new reference field belongs here too; value is plain data and is
    // left out.
    void visitRefs(eng::RefVisitor& visit) override {
        visit(partner);
        visit(part);
        visit(outside);
        visit(all);
    }
};

class Templates : public EngineTest {
protected:
    // Builds a two-level template, Wagon with a child Base, whose holders point at each other,
    // plus a board outside it. The builder assigns the fixture's own pointers, so when the scene
    // loads again they move on to the new objects.
    void SetUp() override {
        loadScene([&](eng::Engine& e) {
            board = &e.CreateObject("board");
            // With the board away from the origin, world and local positions under it differ by 10
            // in x, so a mix-up of the two shows.
            board->transform().setPosition({10, 0, 0});
            tmpl = &e.CreateTemplate("Wagon");
            base = &e.CreateObject("Base", tmpl);
            base->transform().setLocalPosition({0, 1, 0});
            rootHolder = &tmpl->addComponent<Holder>();
            baseHolder = &base->addComponent<Holder>();
            // Partner, part and all stay inside the template, while outside leaves it. The pair of
            // partners forms a cycle, so one of them has to refer to an object that comes later in
            // any copying order.
            rootHolder->partner = baseHolder;
            rootHolder->part = base;
            rootHolder->outside = board;
            rootHolder->all = {rootHolder, baseHolder};
            baseHolder->partner = rootHolder;
        });
    }
    // Dereferences without a check, so the object must carry a Holder itself; one on a child does
    // not count.
    static Holder& holderOf(eng::GameObject& o) { return *o.getComponent<Holder>(); }

    eng::GameObject *board = nullptr, *tmpl = nullptr, *base = nullptr;
    Holder *rootHolder = nullptr, *baseHolder = nullptr;
};

TEST_F(Templates, ACopysInternalReferencesPointIntoTheCopyExternalOnesStay) {
    eng::GameObject& copy = engine.Instantiate(*tmpl, {1, 2, 0}, {});
    EXPECT_FALSE(copy.isTemplate());
    EXPECT_TRUE(copy.isLive());
    eng::GameObject* copyBase = copy.transform().find("Base");
    ASSERT_NE(copyBase, nullptr);
    // A copy that shared the template's child would pass the null check, so the two pointers are
    // compared before the child's holder is used.
    ASSERT_NE(copyBase, base);
    Holder& h = holderOf(copy);
    Holder& hb = holderOf(*copyBase);
    EXPECT_EQ(h.partner.get(), &hb);
    EXPECT_EQ(h.part.get(), copyBase);
    EXPECT_EQ(h.outside.get(), board) << "a reference out of the template is kept as it is";
    EXPECT_THAT(h.all, ElementsAre(eng::Ref<Holder>(&h), eng::Ref<Holder>(&hb)));
    EXPECT_EQ(hb.partner.get(), &h);
    // the template itself is untouched
    EXPECT_EQ(rootHolder->partner.get(), baseHolder);
    EXPECT_EQ(rootHolder->part.get(), base);
}

// The first copy is made while value is 4 and the tag is unset, the second after both were
// changed. The first keeping 4 and "Untagged" shows that a finished copy has no tie to its
// template.
TEST_F(Templates, ValuesWrittenIntoTheTemplateAreCarriedByLaterCopies) {
    rootHolder->value = 4;
    eng::GameObject& first = engine.Instantiate(*tmpl, {}, {});
    rootHolder->value = 8;
    base->setTag("Tail");
    eng::GameObject& second = engine.Instantiate(*tmpl, {}, {});
    EXPECT_EQ(holderOf(first).value, 4);
    EXPECT_EQ(holderOf(second).value, 8);
    EXPECT_EQ(second.transform().find("Base")->tag(), "Tail");
    EXPECT_EQ(first.transform().find("Base")->tag(), "Untagged");
}

// The pose is judged by what awake() recorded. World x is 3 and the board stands at 10, so local x
// must be 3 - 10 = -7. For the child, the offset (0, 1) turned by 90 degrees is (-1, 0), which
// puts it at (2, 4).
TEST_F(Templates, PositionRotationAndParentAreSetBeforeTheCopyWakes) {
    eng::GameObject& copy = engine.Instantiate(*tmpl, {3, 4, 0}, eng::Quat::fromEuler({0, 0, 90}), board);
    Holder& h = holderOf(copy);
    EXPECT_EQ(h.wokeUnder, "board");
    EXPECT_NEAR(h.wokeAt.x, 3, 1e-5);
    EXPECT_NEAR(h.wokeAt.y, 4, 1e-5);
    EXPECT_NEAR(h.wokeLocal.x, -7, 1e-5) << "the position is a world position";
    EXPECT_NEAR(h.wokeHeading, 90, 1e-3);
    // the child woke where the copy stands: (3, 4) plus its own offset turned by 90 degrees
    Holder& hb = holderOf(*copy.transform().find("Base"));
    EXPECT_NEAR(hb.wokeAt.x, 2, 1e-5);
    EXPECT_NEAR(hb.wokeAt.y, 4, 1e-5);
    EXPECT_EQ(board->transform().childCount(), 1);
}

// This overload takes no position: the template's local (1, 1, 0) is reused under the board,
// giving world x = 10 + 1 = 11.
TEST_F(Templates, SpawningUnderAParentKeepsTheOriginalsLocalPose) {
    tmpl->transform().setLocalPosition({1, 1, 0});
    eng::GameObject& copy = engine.Instantiate(*tmpl, board);
    EXPECT_EQ(copy.transform().localPosition(), (eng::Vec3{1, 1, 0}));
    EXPECT_NEAR(holderOf(copy).wokeAt.x, 11, 1e-5);
}

TEST_F(Templates, AnInactivePartOfATemplateStaysAsleepInTheCopy) {
    base->setActive(false);
    eng::GameObject& copy = engine.Instantiate(*tmpl, {}, {});
    eng::GameObject* copyBase = copy.transform().find("Base");
    EXPECT_FALSE(copyBase->activeSelf());
    // The search returns just the copy's root holder: the sleeping child is skipped, and so are
    // both holders of the template.
    EXPECT_THAT(engine.FindObjectsOfType<Holder>(), ElementsAre(&holderOf(copy)));
    EXPECT_EQ(holderOf(*copyBase).wokeHeading, -1) << "not woken";
    // Activating the child for the first time runs its delayed wake step, which replaces the -1.
    copyBase->setActive(true);
    EXPECT_NE(holderOf(*copyBase).wokeHeading, -1);
}

// The source here is itself a copy. Its part reference must be redirected again, to the second
// copy's Base and not the first's. The total of 4 is two holders in each of two live copies, with
// the template's own pair left out.
TEST_F(Templates, ALiveObjectCanBeCopiedToo) {
    eng::GameObject& first = engine.Instantiate(*tmpl, {}, {});
    holderOf(first).value = 5;
    eng::GameObject& second = engine.Instantiate(first, {2, 0, 0}, {});
    EXPECT_EQ(holderOf(second).value, 5);
    EXPECT_EQ(holderOf(second).part.get(), second.transform().find("Base"));
    EXPECT_EQ(engine.FindObjectsOfType<Holder>().size(), 4u);
}

TEST_F(Templates, CopiesAreFreeObjectsThatTheNextLoadDiscards) {
    eng::ObjectRef copy(engine.Instantiate(*tmpl, {}, {}));
    // Both template references are taken before the load, since the builder overwrites tmpl and
    // rootHolder with new objects.
    eng::ObjectRef oldTemplate(tmpl);
    eng::Ref<Holder> held(rootHolder);
    engine.LoadScene("S");
    frame();
    EXPECT_FALSE(copy);
    EXPECT_FALSE(oldTemplate);
    EXPECT_FALSE(held);
    EXPECT_NE(tmpl, nullptr); // the builder made a new one
}

// ---------------------------------------------------------------- weak references

TEST_F(Templates, ReferencesReadEmptyAfterTheTargetIsDestroyed) {
    eng::GameObject& copy = engine.Instantiate(*tmpl, {}, {});
    eng::Ref<Holder> h(&holderOf(copy));
    eng::ObjectRef o(copy);
    eng::Ref<Holder> same(&holderOf(copy));
    EXPECT_TRUE(h == same);
    EXPECT_TRUE(h.refersTo(&holderOf(copy)));
    EXPECT_FALSE(h.refersTo(nullptr));
    // Destruction is deferred: both references still resolve right after this call and turn empty
    // once the frame has run.
    engine.Destroy(copy);
    EXPECT_TRUE(h && o) << "until the end of the frame";
    frame();
    EXPECT_FALSE(h);
    EXPECT_FALSE(o);
    EXPECT_EQ(o.get(), nullptr);
    // the freed slots are reused by new objects, but an old reference never sees them
    eng::GameObject& next = engine.Instantiate(*tmpl, {}, {});
    EXPECT_FALSE(h);
    EXPECT_FALSE(o);
    EXPECT_TRUE(eng::ObjectRef(next));
    EXPECT_FALSE(eng::Ref<Holder>());
    EXPECT_FALSE(eng::ObjectRef(nullptr));
}

TEST(WeakReferences, AReferenceTakenInAnEarlierEngineReadsEmpty) {
    eng::Ref<Holder> old;
    eng::ObjectRef oldObject;
    {
        // Locals die in reverse order, so the engine goes first, then the services it was given,
        // then the trace they write to. Leaving the block is what ends the first engine.
        eng::Trace trace;
        eng::RecordingServices rec(trace);
        eng::Engine first(rec.services(), eng::Prefs(), eng::Resources());
        eng::GameObject& o = first.CreateObject("o");
        old = &o.addComponent<Holder>();
        oldObject = o;
        EXPECT_TRUE(old);
    }
    EXPECT_FALSE(old) << "no engine at all";
    eng::Trace trace;
    eng::RecordingServices rec(trace);
    eng::Engine second(rec.services(), eng::Prefs(), eng::Resources());
    // Repeats the first engine's creation steps so that the new object and holder land in the same
    // slots; a reference that compared slots alone would wrongly resolve.
    eng::GameObject& o = second.CreateObject("o");
    o.addComponent<Holder>();
    EXPECT_FALSE(old) << "the same slot in a new engine";
    EXPECT_FALSE(oldObject);
}

TEST(WeakReferences, TwoEnginesSteppedInTurnEachSeeTheirOwnObjects) {
    struct Side {
        // Members are initialised in declaration order, so trace must stay above rec and rec above
        // engine: each is built from the one before it.
        Side() : rec(trace), engine(rec.services(), eng::Prefs(), eng::Resources()) {}
        eng::Trace trace;
        eng::RecordingServices rec;
        eng::Engine engine;
    };
    Side a;
    Holder& inA = a.engine.CreateObject("a").addComponent<Holder>();
    Side b;
    Holder& inB = b.engine.CreateObject("b").addComponent<Holder>();
    inA.partner = &inA;
    inB.partner = &inB;
    int seenA = 0, seenB = 0;
    // The lambda captures nothing and takes its data as parameters. Parameters live on in the
    // coroutine's frame, whereas captures would sit in a temporary lambda that is gone before the
    // first resume.
    inA.StartRoutine([](Holder& h, int& seen) -> eng::Routine {
        for (;;) {
            seen += h.partner ? 1 : 0;
            co_await eng::NextFrame{};
        }
    }(inA, seenA));
    inB.StartRoutine([](Holder& h, int& seen) -> eng::Routine {
        for (;;) {
            seen += h.partner ? 1 : 0;
            co_await eng::NextFrame{};
        }
    }(inB, seenB));
    // Each routine counts once when started and once in each of the 3 frames, making 4. A partner
    // looked up in the other engine would add 0 and leave the count short.
    for (int i = 0; i < 3; ++i) {
        a.engine.frame(kFrame);
        b.engine.frame(kFrame);
    }
    EXPECT_EQ(seenA, 4);
    EXPECT_EQ(seenB, 4);
}

// The instance slot of a singleton class, as the game writes it.
struct Single : eng::ComponentOf<Single> {
    // Being static, the slot outlives scenes, engines and tests, so the tests that use it must
    // clear it.
    static inline eng::Ref<Single> Instance;
    bool second = false;
    void awake() override {
        if (Instance) {
            second = true;
            // The latecomer destroys its own object and returns before the assignment below, so
            // the slot keeps its first holder.
            engine().Destroy(gameObject());
            return;
        }
        Instance = this;
    }
};

TEST_F(EngineTest, AnInstanceSlotLeftByAnEarlierSceneReadsEmpty) {
    // Clears whatever an earlier test may have left in the static slot.
    Single::Instance = nullptr;
    engine.registerScene("S", [&](eng::Engine& e) { e.CreateObject("single").addComponent<Single>(); });
    engine.LoadScene("S");
    frame();
    eng::Ref<Single> first = Single::Instance;
    ASSERT_TRUE(first);
    engine.LoadScene("S");
    frame();
    EXPECT_FALSE(first);
    Single* now = Single::Instance.get();
    ASSERT_NE(now, nullptr);
    // Had the stale slot counted as filled, the new component would have marked itself second and
    // destroyed its object.
    EXPECT_FALSE(now->second) << "the slot of the destroyed one counted as empty";

    // a kept one holds the slot: the copy of the next scene destroys its own object
    engine.DontDestroyOnLoad(now->gameObject());
    engine.LoadScene("S");
    frame();
    EXPECT_EQ(Single::Instance.get(), now);
    EXPECT_EQ(engine.FindObjectsOfType<Single>().size(), 1u);
    // Leaves the slot empty for the next test in the same process.
    Single::Instance = nullptr;
}

} // namespace
} // namespace enginetest
