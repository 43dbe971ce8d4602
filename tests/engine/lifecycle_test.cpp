// Order of the lifecycle steps for scene-built, spawned and added components, activation, and
// deferred destruction.
#include "tests/engine/engine_fixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

// Drives the engine frame by frame with probes that append "name.step" entries to the shared
// events list, then compares the list with the exact order expected. Many tests build their scene
// through loadScene, which already takes its components through wake, enable and start, and clear
// events so that only later steps are compared. Tests about the first frame or about loading
// register and load a scene by hand. ElementsAre makes an extra, missing or reordered step a
// failure. Raw pointers serve while an object lives; Ref and ObjectRef tell whether it is gone.
class Lifecycle : public EngineTest {};

// Wake and enable run as a pair for one component before the next one wakes, while starts form a
// separate pass after them: b.wake comes before a1.start.
TEST_F(Lifecycle, SceneObjectsWakeInCreationOrderThenStart) {
    Probe* late = nullptr;
    eng::GameObject* hidden = nullptr;
    loadScene([&](eng::Engine& e) {
        auto& a = e.CreateObject("a");
        addProbe(a, events, "a1");
        late = &addProbe(a, events, "a2", /*enabled=*/false);
        addProbe(e.CreateObject("b"), events, "b");
        hidden = &e.CreateObject("c");
        hidden->setActive(false);
        addProbe(*hidden, events, "c");
    });
    // A disabled component wakes but neither enables nor starts; an inactive object does nothing.
    EXPECT_THAT(events,
                ElementsAre("a1.wake", "a1.enable", "a2.wake", "b.wake", "b.enable", "a1.start", "b.start"));

    events.clear();
    // Enabling and activating act inside the call. a2 has already woken, so it only enables; c was
    // inactive from before its probe was added, so its first activation also brings the wake. Both
    // starts wait for the next frame.
    late->setEnabled(true);
    hidden->setActive(true);
    EXPECT_THAT(events, ElementsAre("a2.enable", "c.wake", "c.enable"));
    events.clear();
    frame();
    EXPECT_THAT(events, ElementsAre("a2.start", "c.start"));
}

TEST_F(Lifecycle, StartRunsBeforeTheFirstFixedStepAndUpdate) {
    // 0.05 s frames run fixed steps in every frame, so the order is visible in the first one.
    engine.registerScene("S", [&](eng::Engine& e) {
        Probe& p = addProbe(e.CreateObject("a"), events, "a");
        // The counters are already raised when a callback runs, so 1 marks the first call and the
        // "+" names mark later ones. The expected list therefore also fixes the count: a 0.05 s
        // frame holds exactly two fixed steps and one update.
        p.onFixed = [](Probe& self) {
            self.note(self.fixedCount == 1 ? "fixed" : "fixed+");
        };
        p.onUpdate = [](Probe& self) {
            self.note(self.updateCount == 1 ? "update" : "update+");
        };
    });
    engine.LoadScene("S");
    // The load asked for above is carried out by this same frame, so wake, enable, start, fixed
    // steps and update all land in one list.
    engine.frame(0.05);
    EXPECT_THAT(events, ElementsAre("a.wake", "a.enable", "a.start", "a.fixed", "a.fixed+", "a.update"));
}

TEST_F(Lifecycle, ComponentsSpawnedDuringAFrameStartAtTheNextStartPhase) {
    engine.registerScene("S", [&](eng::Engine& e) {
        Probe& host = addProbe(e.CreateObject("host"), events, "host");
        // spawned in a fixed step: started right after the fixed steps, before this frame's updates
        host.onFixed = [&](Probe& self) {
            // A 0.05 s frame has more than one fixed step; without this guard each of them would
            // spawn another object.
            if (self.fixedCount == 1) {
                Probe& p = addProbe(self.engine().CreateObject("fromFixed"), events, "fromFixed");
                p.onUpdate = [](Probe& s) {
                    s.note("update");
                };
            }
        };
        // spawned in a frame update: started in the next frame
        host.onUpdate = [&](Probe& self) {
            // Waiting for the second update keeps this spawn out of the first frame, whose list
            // already covers the start and fixed step cases.
            if (self.updateCount == 2) {
                Probe& p = addProbe(self.engine().CreateObject("fromUpdate"), events, "fromUpdate");
                p.onUpdate = [](Probe& s) {
                    s.note("update");
                };
            }
        };
        // added by a start step: started in the same pass
        host.onStart = [&](Probe& self) {
            addProbe(self.engine().CreateObject("fromStart"), events, "fromStart");
        };
    });
    engine.LoadScene("S");
    engine.frame(0.05);
    // The spawned objects wake and enable inside the CreateObject and addProbe calls, so those
    // entries sit where the spawning callback ran. fromFixed gets its start and its update in this
    // frame because its start comes between the two phases.
    EXPECT_THAT(events, ElementsAre("host.wake", "host.enable", "host.start", "fromStart.wake",
                                    "fromStart.enable", "fromStart.start", "fromFixed.wake",
                                    "fromFixed.enable", "fromFixed.start", "fromFixed.update"));
    events.clear();
    engine.frame(0.05);
    // fromUpdate is awake and enabled here but not started, so it gets no update in this frame,
    // although fromFixed still updates after the spawn. One frame later it starts first and then
    // updates behind fromFixed, in creation order.
    EXPECT_THAT(events, ElementsAre("fromUpdate.wake", "fromUpdate.enable", "fromFixed.update"));
    events.clear();
    engine.frame(0.05);
    EXPECT_THAT(events, ElementsAre("fromUpdate.start", "fromFixed.update", "fromUpdate.update"));
}

// The template's own probes stay silent even through a whole frame, so the entries after
// Instantiate can only come from the copy. They run from the root down to its child, and the
// disabled probe is copied as disabled: it wakes without enabling or starting.
TEST_F(Lifecycle, SpawnedCopyWakesInsideTheSpawnCallAndStartsLater) {
    loadScene([](eng::Engine&) {});
    eng::GameObject& tmpl = engine.CreateTemplate("T");
    eng::GameObject& child = engine.CreateObject("part", &tmpl);
    addProbe(tmpl, events, "root");
    addProbe(child, events, "part");
    addProbe(child, events, "off", /*enabled=*/false);
    EXPECT_TRUE(events.empty()) << "a template gets no steps";
    engine.frame(kFrame);
    EXPECT_TRUE(events.empty());

    engine.Instantiate(tmpl, {1, 2, 0}, {});
    EXPECT_THAT(events, ElementsAre("root.wake", "root.enable", "part.wake", "part.enable", "off.wake"));
    events.clear();
    frame();
    EXPECT_THAT(events, ElementsAre("root.start", "part.start"));
}

TEST_F(Lifecycle, DeactivationDisablesTheHierarchyAndReactivationEnablesAgain) {
    eng::GameObject* parent = nullptr;
    Probe *top = nullptr, *below = nullptr;
    loadScene([&](eng::Engine& e) {
        parent = &e.CreateObject("parent");
        top = &addProbe(*parent, events, "top");
        below = &addProbe(e.CreateObject("child", parent), events, "below");
    });
    frame();
    events.clear();
    int topUpdates = top->updateCount, belowUpdates = below->updateCount;

    parent->setActive(false);
    EXPECT_THAT(events, ElementsAre("top.disable", "below.disable"));
    // Deactivating the parent leaves the child's own flag set. That is why reactivating the parent
    // alone brings the child back.
    EXPECT_FALSE(below->gameObject().activeInHierarchy());
    EXPECT_TRUE(below->gameObject().activeSelf());
    frames(3);
    EXPECT_EQ(top->updateCount, topUpdates);
    EXPECT_EQ(below->updateCount, belowUpdates);

    events.clear();
    parent->setActive(true);
    EXPECT_THAT(events, ElementsAre("top.enable", "below.enable")) << "no second wake";
    frame();
    EXPECT_EQ(below->updateCount, belowUpdates + 1);
    // The frame just run would have added a start entry if reactivation had queued one; the two
    // enables are still the only entries.
    EXPECT_EQ(events.size(), 2u) << "no second start";
}

// A disabled component still counts as found, while an inactive object and a template are left
// out. The single-object query returns the first of the same order.
TEST_F(Lifecycle, LiveQueriesSeeActiveObjectsEnabledOrNotInCreationOrder) {
    Probe *a = nullptr, *b = nullptr, *c = nullptr;
    loadScene([&](eng::Engine& e) {
        a = &addProbe(e.CreateObject("a"), events, "a");
        b = &addProbe(e.CreateObject("b"), events, "b", /*enabled=*/false);
        auto& off = e.CreateObject("off");
        off.setActive(false);
        addProbe(off, events, "off");
        c = &addProbe(e.CreateObject("c"), events, "c");
        addProbe(e.CreateTemplate("template"), events, "template");
    });
    EXPECT_THAT(engine.FindObjectsOfType<Probe>(), ElementsAre(a, b, c));
    EXPECT_EQ(engine.FindObjectOfType<Probe>(), a);
}

TEST_F(Lifecycle, ChildLookupSearchesSelfThenActiveDescendantsDepthFirst) {
    eng::GameObject *root = nullptr, *first = nullptr, *second = nullptr;
    Probe *deep = nullptr, *late = nullptr, *mine = nullptr;
    loadScene([&](eng::Engine& e) {
        root = &e.CreateObject("root");
        first = &e.CreateObject("first", root);
        deep = &addProbe(e.CreateObject("deep", first), events, "deep");
        second = &e.CreateObject("second", root);
        late = &addProbe(*second, events, "late");
    });
    EXPECT_EQ(root->getComponentInChildren<Probe>(), deep) << "depth first: first/deep before second";
    first->setActive(false);
    // Switching first off hides its whole subtree, so deep is skipped although its own object was
    // never deactivated.
    EXPECT_EQ(root->getComponentInChildren<Probe>(), late);
    EXPECT_EQ(root->getComponentInChildren<Probe>(/*includeInactive=*/true), deep);
    mine = &addProbe(*root, events, "mine");
    EXPECT_EQ(root->getComponentInChildren<Probe>(), mine) << "the object itself comes first";
    EXPECT_EQ(deep->gameObject().getComponentInParent<Probe>(), deep);
    // first is inactive and has no probe of its own, yet the upward search still goes on to its
    // parent and finds mine.
    EXPECT_EQ(first->getComponentInParent<Probe>(), mine);
    root->setActive(false);
    // Here even the probe on root itself is not found, unlike the earlier case where only a child
    // was inactive.
    EXPECT_EQ(root->getComponentInChildren<Probe>(), nullptr) << "an inactive object finds nothing";
    EXPECT_EQ(root->getComponentInChildren<Probe>(/*includeInactive=*/true), mine);
}

// ---------------------------------------------------------------- destruction

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    Probe *victim = nullptr, *watcher = nullptr;
    eng::GameObject* child = nullptr;
    loadScene([&](eng::Engine& e) {
        auto& o = e.CreateObject("victim");
        victim = &addProbe(o, events, "victim");
        child = &e.CreateObject("child", &o);
        addProbe(*child, events, "child");
        watcher = &addProbe(e.CreateObject("watcher"), events, "watcher");
    });
    eng::ObjectRef victimRef(victim->gameObject()), childRef(child);
    eng::Ref<Probe> probeRef(victim);
    // This callback uses the raw victim pointer, which is dead once the frame ends, so it is good
    // for the single frame run below.
    watcher->onUpdate = [&](Probe& self) {
        self.engine().Destroy(victim->gameObject());
    };
    // The routine phase comes after the updates: the object asked to go is still there.
    size_t seen = 0;
    bool refAlive = false;
    // The lambda captures nothing and takes its data as parameters because the lambda object dies
    // at the end of this statement, while the coroutine lives on. Parameters are kept in the
    // coroutine's own frame; captures would dangle. The references point to locals and the engine,
    // which outlast the frame run below.
    watcher->StartRoutine([](eng::Engine& e, size_t& n, bool& alive, eng::ObjectRef ref) -> eng::Routine {
        co_await eng::NextFrame{};
        n = e.FindObjectsOfType<Probe>().size();
        alive = static_cast<bool>(ref);
    }(engine, seen, refAlive, victimRef));
    events.clear();
    frame();
    // Victim, child and watcher are all still counted. The starting values 0 and false make the
    // test fail if the routine never resumes.
    EXPECT_EQ(seen, 3u);
    EXPECT_TRUE(refAlive);
    // The whole hierarchy is disabled before any part of it is destroyed, parent first in both
    // passes.
    EXPECT_THAT(events, ElementsAre("victim.disable", "child.disable", "victim.destroy", "child.destroy"));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(probeRef.get(), nullptr);
    EXPECT_THAT(engine.FindObjectsOfType<Probe>(), ElementsAre(watcher));
}

// The test rests on update order: first was created earlier, so its update asks for the
// destruction before second's turn comes in the same pass.
TEST_F(Lifecycle, ObjectWaitingForDestructionGetsNoMoreSteps) {
    Probe *first = nullptr, *second = nullptr;
    loadScene([&](eng::Engine& e) {
        first = &addProbe(e.CreateObject("first"), events, "first");
        second = &addProbe(e.CreateObject("second"), events, "second");
    });
    eng::ObjectRef target(second->gameObject());
    first->onUpdate = [target](Probe& self) {
        if (target) {
            self.engine().Destroy(*target);
        }
    };
    int secondUpdates = 0; // counted outside: the probe itself is gone after the frame
    second->onUpdate = [&](Probe&) {
        ++secondUpdates;
    };
    frame();
    EXPECT_EQ(secondUpdates, 0) << "destroyed earlier in the same update pass";
    EXPECT_FALSE(target);
}

TEST_F(Lifecycle, DestroyWithDelayKeepsTheObjectWorkingUntilTheDelayRunsOut) {
    Probe* p = nullptr;
    loadScene([&](eng::Engine& e) { p = &addProbe(e.CreateObject("p"), events, "p"); });
    eng::ObjectRef ref(p->gameObject());
    engine.Destroy(p->gameObject(), 0.5f);
    const double askedAt = engine.time().time;
    const int updatesBefore = p->updateCount;
    int updates = 0;
    // The bound of two seconds ends the loop if the object never goes, so a failure shows up as a
    // failed check and not as a hang.
    while (ref && engine.time().time < askedAt + 2) {
        // The count is read before each frame because the probe is gone after the last one. The
        // final reading is taken before the 30th frame, hence 29.
        updates = p->updateCount - updatesBefore;
        frame();
    }
    EXPECT_FALSE(ref);
    // 0.5 s at 1/60 s a frame: the object works through 29 more frames and goes at the end of the 30th.
    EXPECT_NEAR(engine.time().time - askedAt, 0.5, 1e-6);
    EXPECT_EQ(updates, 29);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    Probe *a = nullptr, *b = nullptr;
    loadScene([&](eng::Engine& e) {
        auto& o = e.CreateObject("o");
        a = &addProbe(o, events, "a");
        b = &addProbe(o, events, "b");
    });
    eng::Ref<Probe> ra(a);
    engine.Destroy(*a);
    // Lookup returns the first match, so getting a and not b shows that the component is still
    // attached after the call.
    EXPECT_EQ(b->gameObject().getComponent<Probe>(), a) << "still there until the end of the frame";
    events.clear();
    frame();
    EXPECT_THAT(events, ElementsAre("a.disable", "a.destroy"));
    EXPECT_FALSE(ra);
    EXPECT_EQ(b->gameObject().getComponent<Probe>(), b);
    EXPECT_EQ(b->gameObject().components().size(), 1u);
}

// ---------------------------------------------------------------- scene loads

TEST_F(Lifecycle, SceneReloadTakesEffectAtTheStartOfTheNextFrame) {
    int builds = 0;
    Probe* keeper = nullptr;
    std::vector<eng::Ref<Probe>> built;
    engine.registerScene("S", [&](eng::Engine& e) {
        ++builds;
        // The build number goes into the name, so entries of the old and new scene can be told
        // apart.
        Probe& p = addProbe(e.CreateObject("scene"), events, "scene" + std::to_string(builds));
        built.emplace_back(&p);
        // Only the first build makes the keeper. It survives the reload, so building it again
        // would leave two.
        if (builds == 1) {
            auto& k = e.CreateObject("keeper");
            keeper = &addProbe(k, events, "keeper");
            e.DontDestroyOnLoad(k);
        }
    });
    engine.LoadScene("S");
    frame();
    eng::Ref<Probe> keeperRef(keeper);
    engine.time().timeScale = 0.5f;
    frames(30);
    // The frame that carried out the load left this clock at zero, so only the 30 later frames
    // count: 30 frames of 1/60 s at half speed give 0.25 s.
    EXPECT_NEAR(engine.time().timeSinceLevelLoad, 30 * kFrame * 0.5, 1e-5);

    events.clear();
    engine.LoadScene("S");
    EXPECT_TRUE(built[0]) << "nothing happens before the next frame";
    EXPECT_EQ(builds, 1);
    frame();
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(built[0]);
    EXPECT_TRUE(built[1]);
    EXPECT_TRUE(keeperRef) << "kept across the load";
    // The old scene is torn down completely before the new one is built, and the new one starts in
    // that same frame. The keeper adds no entry: a load neither disables nor wakes it again.
    EXPECT_THAT(events, ElementsAre("scene1.disable", "scene1.destroy", "scene2.wake", "scene2.enable",
                                    "scene2.start"));
    EXPECT_EQ(engine.time().timeSinceLevelLoad, 0.0);
    EXPECT_EQ(engine.time().timeScale, 0.5f) << "the time scale survives a load";
    frame();
    EXPECT_NEAR(engine.time().timeSinceLevelLoad, kFrame * 0.5, 1e-7);
    // The overall clock is not reset by a load, so it stays ahead of the level clock.
    EXPECT_GT(engine.time().time, engine.time().timeSinceLevelLoad);
    EXPECT_EQ(trace.count("scene", "name", "S"), 2);
}

TEST_F(Lifecycle, RoutinesOfSurvivorsGoOnAcrossALoad) {
    Probe* keeper = nullptr;
    int ticks = 0;
    engine.registerScene("S", [&](eng::Engine& e) {
        // The builder runs again on the second load; this check keeps it from making another
        // keeper and replacing the pointer.
        if (keeper == nullptr) {
            auto& k = e.CreateObject("keeper");
            keeper = &addProbe(k, events, "keeper");
            e.DontDestroyOnLoad(k);
        }
    });
    engine.LoadScene("S");
    frame();
    keeper->StartRoutine([](int& n) -> eng::Routine {
        for (;;) {
            ++n;
            co_await eng::NextFrame{};
        }
    }(ticks));
    engine.LoadScene("S");
    frames(3);
    // StartRoutine runs the body up to its first wait, which gives 1. Each of the three frames
    // resumes it once, including the one that carries out the load, giving 4.
    EXPECT_EQ(ticks, 4);
}

TEST_F(Lifecycle, AnUnknownSceneIsOneLogLineAndAnEmptyScene) {
    loadScene([&](eng::Engine& e) { addProbe(e.CreateObject("a"), events, "a"); });
    engine.LoadScene("Nowhere");
    frame();
    // The old scene is cleared away even though nothing can be built in its place.
    EXPECT_TRUE(engine.FindObjectsOfType<Probe>().empty());
    EXPECT_EQ(trace.count("log", "text", "Scene 'Nowhere' is not registered; register it before loading it"),
              1);
}

} // namespace
} // namespace enginetest
