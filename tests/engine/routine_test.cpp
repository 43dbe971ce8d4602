// Timed routines and scheduled calls by name.
#include <memory>

#include "tests/engine/engine_fixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

// A routine holds one of these by value; the count drops back to one when its frame is freed.
using Token = std::shared_ptr<int>;
// The test must still hold its own copy of the token: a count of one means that copy is the last,
// while an empty pointer counts zero and reads as not freed.
bool freed(const Token& t) {
    return t.use_count() == 1;
}

// Every entry it logs has the form "name@frame", so a test checks both the order of steps and the
// frame each ran in. The event list belongs to the fixture and is only pointed to.
struct Runner : eng::ComponentOf<Runner> {
    explicit Runner(Events* events) : out(events) {}
    Events* out;
    // Shared by all runners and kept across engines, so a test that counts builds sets it to zero
    // first.
    static inline int tablesBuilt = 0;

    void note(const std::string& what) {
        out->push_back(what + "@" + std::to_string(engine().time().frameCount));
    }
    void Ping() { note("Ping"); }
    void Pong() { note("Pong"); }
    void registerCalls(eng::CallTable& table) override {
        ++tablesBuilt;
        table.add("Ping", &Runner::Ping);
        table.add("Pong", &Runner::Pong);
    }

    // The name is taken by value so that the routine's frame owns it; a reference to the caller's
    // temporary would dangle after the first wait. Started in frame f with one wait, "a" logs a1@f
    // and a2@f+1. With no waits both entries come from the start itself.
    eng::Routine Steps(std::string name, int waits) {
        note(name + "1");
        for (int i = 0; i < waits; ++i) {
            co_await eng::NextFrame{};
        }
        note(name + "2");
    }
    // Counts before it waits, so the start gives 1 and n further frames give n + 1. The counter is
    // held by reference and must outlive the last step. The token has no name in use, yet it is
    // copied into the routine's frame and lives exactly as long as that frame.
    eng::Routine Ticking(int& ticks, Token /*held*/) {
        for (;;) {
            ++ticks;
            co_await eng::NextFrame{};
        }
    }
    // Covers both ways an awaited routine can end: "child" suspends twice before it returns,
    // "quick" returns without suspending.
    eng::Routine Parent() {
        note("parent1");
        co_await Steps("child", 2);
        note("parent2");
        co_await Steps("quick", 0); // ends inside its start: no wait at all
        note("parent3");
    }
};

class Routines : public EngineTest {
protected:
    void SetUp() override {
        loadScene([&](eng::Engine& e) {
            runner = &e.CreateObject("runner").addComponent<Runner>(&events);
            other = &e.CreateObject("other").addComponent<Runner>(&events);
        });
        // Drops whatever loading the scene has logged, so each test starts from an empty list.
        events.clear();
    }
    int64_t frameNow() const { return engine.time().frameCount; }
    Runner* runner = nullptr;
    Runner* other = nullptr;
};

TEST_F(Routines, StartingRunsTheFirstSegmentAtOnce) {
    // Taken before the start, to show that the first entry carries the frame of the StartRoutine
    // call and not the next one.
    const auto f = std::to_string(frameNow());
    eng::RoutineHandle h = runner->StartRoutine(runner->Steps("a", 1));
    EXPECT_THAT(events, ElementsAre("a1@" + f));
    EXPECT_TRUE(h.running());
    frame();
    EXPECT_THAT(events, ElementsAre("a1@" + f, "a2@" + std::to_string(frameNow())));
    EXPECT_FALSE(h.running());
    EXPECT_EQ(engine.pendingRoutineCount(), 0u);
}

// Calling a routine function only creates its suspended frame. The unstarted routine is destroyed
// at the closing brace, and the frame that follows shows that nothing of it was queued.
TEST_F(Routines, ARoutineThatIsNeverStartedNeverRuns) {
    { eng::Routine r = runner->Steps("never", 0); }
    frame();
    EXPECT_TRUE(events.empty());
}

struct WaitCase {
    float timeScale;
    bool real;
    float seconds;
    // One frame is 1/60 s of real time and timeScale/60 s of game time. Half a game second at
    // scale 0.5 thus takes 0.5 / (0.5/60) = 60 frames, while half a real second takes 30 at any
    // scale.
    int framesUntilDone;
};

class RoutineWaits : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, EndInTheFirstFrameWhoseElapsedTimeReachesTheDelay) {
    const WaitCase c = GetParam();
    engine.time().timeScale = c.timeScale;
    // Minus one means "not done yet"; the loop below runs until the routine overwrites it.
    int64_t doneAt = -1;
    // Everything the routine needs comes in as a parameter, since parameters are stored in its
    // frame while captures would stay in the lambda object. The out parameter refers to a local of
    // the test, which outlives the loop.
    auto wait = [](eng::Engine& e, bool real, float s, int64_t& at) -> eng::Routine {
        if (real) {
            co_await eng::WaitRealSeconds{s};
        } else {
            co_await eng::WaitSeconds{s};
        }
        at = e.time().frameCount;
    };
    const int64_t began = frameNow();
    runner->StartRoutine(wait(engine, c.real, c.seconds, doneAt));
    // The bound turns a wait that never ends into a failed comparison instead of a hang; the
    // longest case needs 60 frames.
    for (int i = 0; i < 200 && doneAt < 0; ++i) {
        frame();
    }
    EXPECT_EQ(doneAt - began, c.framesUntilDone);
}

// The zero delays show that a wait costs at least one frame, even when game time stands still and
// no time has to pass.
INSTANTIATE_TEST_SUITE_P(TimeScales, RoutineWaits,
                         ::testing::Values(WaitCase{1.0f, false, 0.5f, 30}, WaitCase{0.5f, false, 0.5f, 60},
                                           WaitCase{2.0f, false, 0.5f, 15}, WaitCase{0.5f, true, 0.5f, 30},
                                           WaitCase{0.0f, true, 0.1f, 6}, WaitCase{1.0f, false, 0.0f, 1},
                                           WaitCase{0.0f, false, 0.0f, 1}, WaitCase{1.0f, true, 0.0f, 1}));

TEST_F(Routines, GameSecondsDoNotPassWhileTimeStands) {
    engine.time().timeScale = 0;
    bool done = false;
    // The lambda is a temporary that is gone after this statement while the routine lives on, so
    // it captures nothing and takes the flag as a parameter.
    runner->StartRoutine([](bool& d) -> eng::Routine {
        co_await eng::WaitSeconds{0.1f};
        d = true;
    }(done));
    frames(120);
    EXPECT_FALSE(done);
    engine.time().timeScale = 1;
    // At scale 1 six frames make up the 0.1 s; the 120 frames spent at scale 0 have added nothing
    // to it.
    frames(6);
    EXPECT_TRUE(done);
}

TEST_F(Routines, AConditionIsCheckedOnceAFrame) {
    int checks = 0;
    bool open = false, done = false;
    runner->StartRoutine([](int& n, bool& o, bool& d) -> eng::Routine {
        // The condition is not tried when the wait begins: after the start and three frames the
        // count is 3, not 4. The fourth check is the first to see the flag open, and the routine
        // goes on in that same frame.
        co_await eng::WaitUntil{[&] {
            ++n;
            return o;
        }};
        d = true;
    }(checks, open, done));
    frames(3);
    EXPECT_EQ(checks, 3);
    open = true; // NOLINT(clang-analyzer-deadcode.DeadStores): the routine reads it
    frame();
    EXPECT_TRUE(done);
    EXPECT_EQ(checks, 4);
}

TEST_F(Routines, DeactivationStopsRoutinesAndFreesThemReactivationDoesNotRestart) {
    int ticks = 0;
    auto token = std::make_shared<int>();
    runner->StartRoutine(runner->Ticking(ticks, token));
    frames(2);
    // One tick from the start and one from each of the two frames.
    EXPECT_EQ(ticks, 3);
    runner->gameObject().setActive(false);
    EXPECT_TRUE(freed(token)) << "the routine's frame is freed at once";
    EXPECT_EQ(engine.pendingRoutineCount(), 0u);
    runner->gameObject().setActive(true);
    frames(2);
    EXPECT_EQ(ticks, 3);
}

TEST_F(Routines, DestroyStopsRoutinesAtTheEndOfTheFrame) {
    int ticks = 0;
    auto token = std::make_shared<int>();
    runner->StartRoutine(runner->Ticking(ticks, token));
    // The request only marks the object. The coming frame still steps the routine, taking the
    // count from 1 to 2, and the routine is freed when that frame ends.
    engine.Destroy(runner->gameObject());
    frame();
    EXPECT_EQ(ticks, 2) << "it still ran in the frame of the request";
    EXPECT_TRUE(freed(token));
    frame();
    EXPECT_EQ(ticks, 2);
}

TEST_F(Routines, DisablingTheComponentLeavesItsRoutinesRunning) {
    int ticks = 0;
    auto token = std::make_shared<int>();
    runner->StartRoutine(runner->Ticking(ticks, token));
    // Routines depend on the object being active, not on the component being enabled, so the count
    // still goes 1, 2, 3.
    runner->setEnabled(false);
    frames(2);
    EXPECT_EQ(ticks, 3);
}

TEST_F(Routines, StopAllRoutinesFromInsideARoutineFreesItAtItsNextWait) {
    int after = 0;
    auto token = std::make_shared<int>();
    runner->StartRoutine([](Runner& self, int& n, Token) -> eng::Routine {
        // A running body cannot be torn down under itself, so the stop takes effect at the next
        // suspension. The first increment therefore happens and the second does not, and the token
        // is already free when StartRoutine returns.
        self.StopAllRoutines();
        ++n; // runs on to the wait
        co_await eng::NextFrame{};
        ++n;
    }(*runner, after, token));
    EXPECT_TRUE(freed(token));
    frame();
    EXPECT_EQ(after, 1);
}

TEST_F(Routines, StartingOnATemplateOrAnInactiveObjectIsANoOpWithOneLogLine) {
    Runner& onTemplate = engine.CreateTemplate("T").addComponent<Runner>(&events);
    auto& hidden = engine.CreateObject("hidden");
    hidden.setActive(false);
    Runner& onHidden = hidden.addComponent<Runner>(&events);
    // Clears what the setup has logged, so that the log holds just the two refusals.
    trace.clear();
    for (Runner* r : {&onTemplate, &onHidden}) {
        auto token = std::make_shared<int>();
        int ticks = 0;
        // The refused routine is destroyed unstarted along with its token copy, and the handle
        // that comes back is not running.
        eng::RoutineHandle h = r->StartRoutine(r->Ticking(ticks, token));
        EXPECT_FALSE(h.running());
        EXPECT_EQ(ticks, 0) << "not even the first segment runs";
        EXPECT_TRUE(freed(token));
    }
    EXPECT_THAT(logLines(), ElementsAre("Cannot start a routine on 'T' (Runner): the object is not live; "
                                        "start it once the object is active in the scene",
                                        "Cannot start a routine on 'hidden' (Runner): the object is not "
                                        "live; start it once the object is active in the scene"));
    EXPECT_EQ(engine.pendingRoutineCount(), 0u);
}

TEST_F(Routines, AwaitingARoutineStartsItAndResumesWhenItEnds) {
    const int64_t f0 = frameNow();
    auto at = [&](const char* what, int64_t d) {
        return what + ("@" + std::to_string(f0 + d));
    };
    runner->StartRoutine(runner->Parent());
    // The child's first segment runs inside the parent's start, so both entries carry the starting
    // frame.
    EXPECT_THAT(events, ElementsAre(at("parent1", 0), at("child1", 0)));
    frames(2);
    EXPECT_THAT(events, ElementsAre(at("parent1", 0), at("child1", 0), at("child2", 2), at("parent2", 2),
                                    at("quick1", 2), at("quick2", 2), at("parent3", 2)))
        << "the parent goes on in the frame its child returns";
    EXPECT_EQ(engine.pendingRoutineCount(), 0u);
}

TEST_F(Routines, AwaitingAHandleOfAnotherComponentsRoutine) {
    // Three waits need three frames, so after two the routine that awaits this handle is still
    // suspended.
    eng::RoutineHandle h = other->StartRoutine(other->Steps("other", 3));
    bool resumed = false;
    runner->StartRoutine([](eng::RoutineHandle w, bool& r) -> eng::Routine {
        co_await w;
        r = true;
    }(h, resumed));
    frames(2);
    EXPECT_FALSE(resumed);
    // stopping the awaited routine also releases the one that waits for it
    other->gameObject().setActive(false);
    frame();
    EXPECT_TRUE(resumed);
}

// Routines and named calls share one order across components. A zero delay means the next frame,
// which puts all four in the same frame, and clearing the list first removes the entries "a1" and
// "b1" logged by the starts.
TEST_F(Routines, RoutinesAndCallsResumeInTheOrderTheyWereStartedOrScheduled) {
    other->StartRoutine(other->Steps("a", 1));
    runner->Invoke("Ping", 0);
    runner->StartRoutine(runner->Steps("b", 1));
    other->Invoke("Pong", 0);
    events.clear();
    frame();
    const auto f = std::to_string(frameNow());
    EXPECT_THAT(events, ElementsAre("a2@" + f, "Ping@" + f, "b2@" + f, "Pong@" + f));
}

// ---------------------------------------------------------------- scheduled calls

TEST_F(Routines, ACallByNameRunsOnceItsGameDelayHasPassed) {
    engine.time().timeScale = 0.5f;
    const int64_t f0 = frameNow();
    runner->Invoke("Ping", 0.1f);
    runner->Invoke("Pong", 0);
    // At half speed a frame is 1/120 s of game time, so 0.1 s is due after 12 frames. Running 20
    // also shows that neither call repeats.
    frames(20);
    EXPECT_THAT(events, ElementsAre("Pong@" + std::to_string(f0 + 1), "Ping@" + std::to_string(f0 + 12)));
}

TEST_F(Routines, CancelInvokeRemovesEveryPendingCallOfThatNameOnThatComponent) {
    runner->Invoke("Ping", 0.1f);
    runner->Invoke("Ping", 0.2f);
    runner->Invoke("Pong", 0.1f);
    other->Invoke("Ping", 0.1f);
    runner->CancelInvoke("Ping");
    // The delays of 0.1 s and 0.2 s come due after 6 and 12 frames, so a call that survived the
    // cancel would show up within these 20.
    frames(20);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].substr(0, 5), "Pong@");
    EXPECT_EQ(events[1].substr(0, 5), "Ping@");
    runner->CancelInvoke("Nothing"); // nothing pending: fine
}

TEST_F(Routines, AHandleTellsARoutineThatReturnedFromOneThatWasStopped) {
    eng::RoutineHandle none;
    EXPECT_EQ(none.state(), eng::RoutineState::None);
    eng::RoutineHandle returns = runner->StartRoutine(runner->Steps("a", 1));
    int ticks = 0;
    eng::RoutineHandle stopped = other->StartRoutine(other->Ticking(ticks, std::make_shared<int>()));
    eng::RoutineHandle byDeactivation = runner->StartRoutine(runner->Ticking(ticks, std::make_shared<int>()));
    EXPECT_TRUE(returns.running());
    frame();
    // Stops the routines of this component alone; the one ticking on the other runner goes on
    // until its object is deactivated.
    other->StopAllRoutines();
    EXPECT_TRUE(returns.finished());
    EXPECT_TRUE(stopped.stopped());
    EXPECT_TRUE(byDeactivation.running());
    runner->gameObject().setActive(false);
    EXPECT_TRUE(byDeactivation.stopped());
    // a routine still running when its engine goes away reads as stopped afterwards
    eng::RoutineHandle outlives;
    {
        // Locals are destroyed in reverse order, so the engine goes before the services and the
        // trace it was built with. The handle is declared outside the block and can still be asked
        // afterwards.
        eng::Trace t;
        eng::RecordingServices r(t);
        eng::Engine gone(r.services(), eng::Prefs(), eng::Resources());
        Runner& ticker = gone.CreateObject("o").addComponent<Runner>(&events);
        outlives = ticker.StartRoutine(ticker.Ticking(ticks, std::make_shared<int>()));
        EXPECT_TRUE(outlives.running());
    }
    EXPECT_TRUE(outlives.stopped());
}

TEST_F(Routines, ATypesTableOfCallsIsBuiltOnceForAllItsComponents) {
    Runner::tablesBuilt = 0;
    for (int i = 0; i < 5; ++i) {
        runner->Invoke("Ping", 0);
        other->Invoke("Pong", 0);
    }
    runner->Invoke("Pang", 0); // an unknown name reads the same table
    // Ten calls, five on each runner, are all due in this one frame.
    frame();
    EXPECT_EQ(events.size(), 10u);
    EXPECT_EQ(Runner::tablesBuilt, 1);
}

TEST_F(Routines, AnUnknownNameIsANoOpWithOneDiagnosticLine) {
    trace.clear();
    runner->Invoke("Pang", 0);
    frames(2);
    EXPECT_TRUE(events.empty());
    EXPECT_THAT(
        logLines(),
        ElementsAre("No operation 'Pang' on Runner to call by name; add it to Runner::registerCalls"));
}

TEST_F(Routines, CallsRunOnDisabledComponentsAndInactiveObjects) {
    runner->setEnabled(false);
    runner->Invoke("Ping", 0.05f);
    other->Invoke("Pong", 0.05f);
    other->gameObject().setActive(false);
    // A delay of 0.05 s is three frames, so four are enough. Unlike a routine, a scheduled call
    // survives the deactivation of its object.
    frames(4);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].substr(0, 5), "Ping@");
    EXPECT_EQ(events[1].substr(0, 5), "Pong@");
}

TEST_F(Routines, CallsOnADestroyedComponentAreDropped) {
    runner->Invoke("Ping", 0.1f);
    other->Invoke("Ping", 0.1f);
    // One runner goes with its whole object, the other as a component alone; the calls would be
    // due after six frames, and ten are run.
    engine.Destroy(runner->gameObject());
    engine.Destroy(*other);
    frames(10);
    EXPECT_TRUE(events.empty());
}

} // namespace
} // namespace enginetest
