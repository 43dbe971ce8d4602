// The progress framework's two components on their own: the coin counter's store, display and
// refill, flying coins whatever the time scale, the canvas or the level manager, and a level manager
// that the scene left pieces out of.

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <locale>
#include <string>
#include <vector>

#include "game/framework/VQLevelManager.h"
#include "game/framework/VQResource.h"
#include "game/scene/anim_states.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "tests/game/component_fixture.h"

namespace {

using Plinthar::VQLevelManager;
using Plinthar::VQResource;
using testing_support::ComponentWorld;

// A counter "XX" on a canvas: its amount label, its refill label and fill, and a coin at the top left
// that flying coins are copies of.
struct Counter {
    eng::Ref<VQResource> counter;
    static VQResource& build(eng::Engine& e, const char* name = "Counter",
                             eng::GameObject* canvas = nullptr) {
        if (canvas == nullptr) {
            canvas = &e.CreateObject("Canvas");
            canvas->addComponent<eng::Canvas>();
        }
        eng::GameObject& o = e.CreateObject(name, canvas);
        auto& r = o.addComponent<VQResource>();
        r.valueText = &e.CreateObject("Value", &o).addComponent<eng::Text>();
        r.refillText = &e.CreateObject("Refill", &o).addComponent<eng::Text>();
        r.fill = &e.CreateObject("Fill", &o).addComponent<eng::Image>();
        eng::GameObject& coin = e.CreateObject("Coin", &o);
        coin.addComponent<eng::Image>().rect = {{-400, 800}, {60, 60}};
        r.resourceObject = coin;
        r.iconAnimator = &coin.addComponent<eng::Animator>();
        r.thisCanvas = canvas->getComponent<eng::Canvas>();
        return r;
    }
};

std::vector<std::string> logLines(const ComponentWorld& w) {
    return w.trace.texts("log", "text");
}

TEST(VQResource, RefillTextsCountDownInMinutesAndSecondsAndSayFullAtTheMaximum) {
    VQResource* r = nullptr;
    ComponentWorld world([&](eng::Engine& e) { r = &Counter::build(e); });
    world.frame();
    r->refillable = true;
    r->valueMax = 10;
    struct Case {
        int32_t value;
        float refillTime;
        const char* text;
    };
    for (const Case& c :
         {Case{3, 125.4f, "5 more in 2m 5s"}, Case{3, 59.7f, "5 more in 60s"},
          Case{3, 60.0f, "5 more in 1m 0s"}, Case{3, 0.4f, "5 more in 0s"}, Case{10, 30.0f, "Full"}}) {
        SCOPED_TRACE(c.text);
        r->value = c.value;
        r->refillTime = c.refillTime;
        r->UpdateRefill();
        EXPECT_EQ(r->refillText->text, c.text);
    }
}

// From 7 of 10 with 5 a refill and 30 s to go: 10 after 30 s, not 12; then full, the countdown set
// to 60 s and held there. A refill is not earned: the total is not written.
TEST(VQResource, ARefillStopsAtTheMaximumAndTheCountdownWaitsWhileFull) {
    VQResource* r = nullptr;
    ComponentWorld world([&](eng::Engine& e) {
        r = &Counter::build(e);
        r->refillable = true;
        r->valueMax = 10;
        r->value = 7;
        r->refillTime = 30;
    });
    world.frame();
    world.frames(60 * 29);
    EXPECT_EQ(r->value, 7);
    EXPECT_EQ(r->refillText->text, "5 more in 1s");
    world.frames(61);
    EXPECT_EQ(r->value, 10);
    EXPECT_EQ(world.engine.prefs().GetInt("XX", -1), 10);
    EXPECT_FALSE(world.engine.prefs().HasKey("XXTOTAL"));
    EXPECT_EQ(r->refillText->text, "Full");
    EXPECT_EQ(r->valueText->text, "10/10");
    world.frames(600);
    EXPECT_FLOAT_EQ(r->refillTime, 60);
    // a full counter schedules nothing and says nothing, frame after frame
    EXPECT_EQ(logLines(world), std::vector<std::string>{});
}

// The store keeps what was added; the display and the amount in memory stop at the maximum, and the
// next load reads the stored amount and stops it there again.
TEST(VQResource, TheStoreKeepsMoreThanTheMaximumShows) {
    VQResource* r = nullptr;
    ComponentWorld world([&](eng::Engine& e) {
        r = &Counter::build(e);
        r->valueMax = 10;
        r->value = 9;
    });
    world.frame();
    r->AddToResource(5);
    EXPECT_EQ(world.engine.prefs().GetInt("XX", -1), 14);
    EXPECT_EQ(world.engine.prefs().GetInt("XXTOTAL", -1), 5);
    EXPECT_EQ(r->value, 10);
    EXPECT_EQ(r->valueText->text, "10/10");
    EXPECT_FLOAT_EQ(r->fill->fillAmount, 1);
    r->AddToResource(-3); // spending: stored, and the total stays as it was but is written again
    EXPECT_EQ(world.engine.prefs().GetInt("XX", -1), 7);
    EXPECT_EQ(world.engine.prefs().GetInt("XXTOTAL", -1), 5);
    EXPECT_FLOAT_EQ(r->fill->fillAmount, 0.7f);
    r->AddToResource(7);
    world.reload();
    r = world.engine.FindObjectOfType<VQResource>();
    EXPECT_EQ(r->value, 10);
    EXPECT_EQ(r->TotalEarned, 12);
    EXPECT_EQ(r->valueText->text, "10/10");
    EXPECT_EQ(world.engine.prefs().GetInt("XX", -1), 14);
    // setting shows and stores; setting with a level only shows
    r->SetResource(3);
    EXPECT_EQ(world.engine.prefs().GetInt("XX", -1), 3);
    EXPECT_EQ(r->iconAnimator->currentState(), scene::anim::kCollect);
    r->SetResource(4, 9);
    EXPECT_EQ(r->valueText->text, "4/10");
    EXPECT_EQ(world.engine.prefs().GetInt("XX", -1), 3);
}

// A decimal-comma number format, as a German or French machine has it.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(VQResource, WithoutAMaximumTheAmountIsGroupedByThreesWhateverTheMachinesLanguage) {
    std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const char* cLocale = std::setlocale(LC_ALL, "de_DE.UTF-8"); // when the machine has it
    VQResource* r = nullptr;
    ComponentWorld world([&](eng::Engine& e) { r = &Counter::build(e); });
    world.frame();
    for (auto [value, text] :
         {std::pair{12345, "12,345"}, std::pair{-1234567, "-1,234,567"}, std::pair{999, "999"}}) {
        r->SetResource(value);
        EXPECT_EQ(r->valueText->text, text);
    }
    std::locale::global(before);
    if (cLocale != nullptr) {
        std::setlocale(LC_ALL, "C");
    }
}

// Coins come home whatever stands in their way: a level clock that stands still for a while (they
// wait in the air), a canvas of scale 0, a level manager without a counter or none at all (the
// counter that sent them takes them then).
TEST(VQResource, FlyingCoinsLandAndCreditWhateverTheClockCanvasOrManager) {
    enum class Manager { None, WithoutCounter, WithOtherCounter };
    struct Case {
        const char* what;
        float timeScale, canvasScale;
        Manager manager;
    };
    for (const Case& c :
         {Case{"the level clock stopped", 0, 1, Manager::None}, Case{"canvas scale 0", 1, 0, Manager::None},
          Case{"manager without a counter", 1, 1, Manager::WithoutCounter},
          Case{"manager with another counter", 1, 1, Manager::WithOtherCounter}}) {
        SCOPED_TRACE(c.what);
        VQResource* sender = nullptr;
        VQResource* other = nullptr;
        ComponentWorld world([&](eng::Engine& e) {
            sender = &Counter::build(e);
            other = &Counter::build(e, "Other");
            other->resourceCode = "YY";
            if (c.manager != Manager::None) {
                auto& m = e.CreateObject("Manager").addComponent<VQLevelManager>();
                m.coinResource = c.manager == Manager::WithOtherCounter ? other : nullptr;
            }
        });
        world.frame();
        sender->thisCanvas->scaleFactor = c.canvasScale;
        world.engine.time().timeScale = c.timeScale;
        const eng::Vec2 to = eng::screenPointOf(world.engine, *sender->resourceObject);
        sender->CollectResource(12, {900, 300, 0}, {to.x, to.y, 0}, 4, 50, 0.8f, 1.2f);
        world.frames(120);
        if (c.timeScale == 0) {
            // the coins wait in the air with the level clock; the payout is stored already
            EXPECT_EQ(sender->iconAnimator->playCount(scene::anim::kCollect), 0);
            EXPECT_EQ(sender->value, 12);
            EXPECT_EQ(sender->shown, 0);
            world.engine.time().timeScale = 1;
            world.frames(120);
        }
        EXPECT_EQ(sender->shown, sender->value);
        const bool toOther = c.manager == Manager::WithOtherCounter;
        EXPECT_EQ(sender->value, toOther ? 0 : 12);
        EXPECT_EQ(other->value, toOther ? 12 : 0);
        EXPECT_EQ(sender->iconAnimator->playCount(scene::anim::kCollect), 4);
        EXPECT_EQ(world.engine.pendingRoutineCount(), 0u);
        EXPECT_EQ(sender->gameObject().transform().childCount(),
                  4); // the labels and the coin: none in flight
    }
}

// A coin grows from nothing as it spreads, flies in at full size, and stands first among the
// counter's pieces, behind them.
TEST(VQResource, ACoinSpreadsGrowingThenFliesToTheCounter) {
    VQResource* r = nullptr;
    ComponentWorld world([&](eng::Engine& e) { r = &Counter::build(e); });
    world.frame();
    const eng::Vec2 to = eng::screenPointOf(world.engine, *r->resourceObject);
    r->CollectResource(1, {100, 300, 0}, {to.x, to.y, 0}, 1, 50, 0.8f, 1.2f);
    eng::GameObject* coin = r->gameObject().transform().child(0);
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(coin, r->resourceObject.get());
    // it has taken its first step of the spread already: a little larger than it was made
    const eng::Vec2 spawned = eng::screenPointOf(world.engine, *coin);
    EXPECT_GT(spawned.x, 100); // to the right of where the payout comes from
    EXPECT_LT(spawned.x, 750);
    EXPECT_LT(coin->transform().localScale().x, 0.2f);
    world.frames(20); // the spread lasts 0.4 s
    EXPECT_NEAR(coin->transform().localScale().x, 0.8f, 1e-4);
    float lastDistance = (eng::screenPointOf(world.engine, *coin) - to).length();
    world.frames(5);
    EXPECT_LT((eng::screenPointOf(world.engine, *coin) - to).length(), lastDistance);
    EXPECT_GT(coin->transform().localScale().x, 0.8f);
    world.frames(60);
    EXPECT_EQ(r->value, 1);
}

// A manager that the scene gave nothing: each missing piece is said once, its step is left out, and
// the rest goes on.
TEST(VQLevelManager, EachMissingPieceIsSaidOnceAndItsStepLeftOut) {
    VQLevelManager* m = nullptr;
    ComponentWorld world(
        [&](eng::Engine& e) { m = &e.CreateObject("Manager").addComponent<VQLevelManager>(); });
    world.frame();
    const std::vector<std::string> atWake{"VQLevelManager: no win effect; it is left out",
                                          "VQLevelManager: no win screen; it is left out",
                                          "VQLevelManager: no loss screen; it is left out",
                                          "VQLevelManager: no progress bar; the bar is left out"};
    EXPECT_EQ(logLines(world), atWake);
    m->isGameRunning = true;
    m->UpdateProgressBar(0.25f);
    world.frames(60);
    EXPECT_NEAR(m->progressValue, 0.75f, 0.01f); // the bar's place is kept without a bar
    m->SetupProgressBar(0);
    m->UpdateProgressBar(0.5f);
    m->UpdateProgressBar(0.5f);
    EXPECT_FLOAT_EQ(m->progressTargetValue, 0.75f);
    m->CollectCoins({0, 0, 0}, false);
    m->CollectCoins({0, 0, 0}, true);
    EXPECT_EQ(m->streak, 3);
    m->StartRoutine(m->Win());
    world.frames(40);
    std::vector<std::string> lines = logLines(world);
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(atWake.size()));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "VQLevelManager: the progress bar's maximum is 0; its target stays where it is",
                         "VQLevelManager: no main camera; no coins fly",
                         "VQLevelManager: no VQAudioManager; the sound is left out"}));
    EXPECT_FALSE(m->isGameRunning);
}

// With a camera, the coins' step still needs a counter and the counter its coin; each missing one is
// said once, however often coins are collected, and no coin flies.
TEST(VQLevelManager, CoinsWithoutACounterOrItsCoinAreSaidOnceAndNoneFly) {
    for (const bool withCounter : {false, true}) {
        SCOPED_TRACE(withCounter ? "a counter without its coin" : "no counter");
        VQLevelManager* m = nullptr;
        VQResource* counter = nullptr;
        ComponentWorld world([&](eng::Engine& e) {
            eng::GameObject& cam = e.CreateObject("Main Camera");
            cam.setTag("MainCamera");
            cam.addComponent<eng::Camera>();
            m = &e.CreateObject("Manager").addComponent<VQLevelManager>();
            if (withCounter) {
                counter = &Counter::build(e);
                e.Destroy(*counter->resourceObject);
                m->coinResource = counter;
            }
        });
        world.frame();
        const size_t before = logLines(world).size();
        m->CollectCoins({0, 0, 0}, false);
        m->CollectCoins({0, 0, 0}, false);
        world.frames(120);
        std::vector<std::string> lines = logLines(world);
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(before));
        const std::string said = withCounter ? "VQLevelManager: the coin counter has no coin; no coins fly"
                                             : "VQLevelManager: no coin counter; no coins fly";
        EXPECT_EQ(std::count(lines.begin(), lines.end(), said), 1) << ::testing::PrintToString(lines);
        EXPECT_EQ(m->streak, 3) << "the streak still counts the wins";
        if (counter != nullptr) {
            EXPECT_EQ(counter->value, 0);
        }
    }
}

// A second manager hides nothing, but still reads the stored level and index before it goes.
TEST(VQLevelManager, ASecondManagerHidesNothingButReadsTheStoredLevel) {
    VQLevelManager* first = nullptr;
    eng::GameObject* secondTemplate = nullptr;
    ComponentWorld world([&](eng::Engine& e) {
        first = &e.CreateObject("First").addComponent<VQLevelManager>();
        first->winCanvas = e.CreateObject("FirstWin");
        secondTemplate = &e.CreateTemplate("Second");
        secondTemplate->addComponent<VQLevelManager>().winCanvas = e.CreateObject("SecondWin");
    });
    world.frame();
    world.engine.prefs().SetInt("LEVEL", 7);
    world.engine.prefs().SetInt("LEVELINDEX", 6);
    auto* second = world.engine.Instantiate(*secondTemplate).getComponent<VQLevelManager>();
    EXPECT_FALSE(first->winCanvas->activeSelf());
    EXPECT_TRUE(second->winCanvas->activeSelf());
    EXPECT_EQ(second->level, 7);
    EXPECT_EQ(second->levelIndex, 6);
    EXPECT_TRUE(VQLevelManager::Instance.refersTo(first));
    world.frame();
    EXPECT_EQ(world.engine.FindObjectsOfType<VQLevelManager>().size(), 1u);
}

} // namespace
