// Reduced motion played headless through the real scene: the same game, frame for frame, with only
// the pictures changed. The win shows no confetti, every coin lands in the same frame as with the full
// motion, and a rider who gets off stands at once where it would have run to.

#include "scene_fixture.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/headless/state.h"
#include "game/framework/VQLevelManager.h"
#include "game/framework/VQResource.h"
#include "game/passengers/Person.h"
#include "game/passengers/RidersManager.h"
#include "game/shell/PlayerOptions.h"
#include "platform/trace.h"

namespace {

// What a run of a won level with riders on board showed, frame by frame.
struct WinRun {
    std::vector<std::string> trace;     // every event, as the trace file writes it
    std::vector<std::string> coinLabel; // the counter's label in every frame
    bool confetti = false;              // the state listed the win's confetti in some frame
    bool coinSeenInFlight = false;      // a coin in flight was drawn visible in some frame
    int riderFramesOffWaypoint = 0;     // frames in which a rider who got off was not at its waypoint
};

class MotionSceneTest : public SceneTest {
protected:
    Plinthar::VQResource& coins() { return *Plinthar::VQLevelManager::Instance->coinResource.get(); }
    std::vector<eng::GameObject*> coinsInFlight() {
        std::vector<eng::GameObject*> out;
        for (const eng::ObjectRef& c : coins().gameObject().transform().children()) {
            if (c && c.get() != coins().resourceObject.get() && c->name() == coins().resourceObject->name()) {
                out.push_back(c.get());
            }
        }
        return out;
    }

    // Level 3 (target 16) with three riders on board, won with one block of 8, played until the next
    // level loads.
    WinRun playWin(bool reducedMotion) {
        app::GameConfig config;
        config.options.reducedMotion = reducedMotion;
        start({{"LEVEL", 3}, {"LEVELINDEX", 2}}, config);
        EXPECT_EQ(Plinthar::CurrentOptions.reducedMotion, reducedMotion);
        parkBlocksAway();
        for (eng::GameObject* r : waiting()) {
            r->transform().setPosition({-30, 30, 0}); // the level start's riders, out of the way
        }
        steer(D::Up);
        RidersManager& seats = *game->engine().FindObjectOfType<RidersManager>();
        for (int i = 0; i < 3; ++i) {
            const size_t before = seats.allRiders.size();
            game->engine().Instantiate(*gm().RidersToSpawn.get(), locoPosition(), eng::Quat{});
            EXPECT_TRUE(game->runUntil([&] { return seats.allRiders.size() > before; }, 0.5));
        }
        grow({8});
        eatAhead(8);
        EXPECT_EQ(logCount("WIN!"), 1);

        WinRun run;
        const std::vector<eng::ObjectRef> riders = seats.allRiders;
        const int64_t loads = game->trace().count("scene", "name", "Game");
        EXPECT_TRUE(game->runUntil(
            [&] {
                const auto state = nlohmann::json::parse(app::stateJson(game->engine()));
                for (const auto& effect : state["effects"]) {
                    run.confetti = run.confetti || effect == "Confetti";
                }
                for (eng::GameObject* c : coinsInFlight()) {
                    run.coinSeenInFlight = run.coinSeenInFlight || c->getComponent<eng::Image>()->color.a > 0;
                }
                for (size_t i = 0; i < riders.size(); ++i) {
                    const eng::GameObject* r = riders[i].get();
                    if (r != nullptr && r->transform().parent() == nullptr &&
                        !(r->transform().position() == gm().ridersWaypoints[i]->transform().position())) {
                        ++run.riderFramesOffWaypoint;
                    }
                }
                run.coinLabel.push_back(coins().valueText->text);
                return game->trace().count("scene", "name", "Game") > loads;
            },
            20));
        for (const eng::TraceEvent& e : game->trace().events()) {
            run.trace.push_back(eng::Trace::toJsonLine(e));
        }
        return run;
    }
};

} // namespace

TEST_F(MotionSceneTest, ReducedMotionChangesOnlyThePicturesOfAWin) {
    const WinRun full = playWin(false);
    game.reset();
    const WinRun reduced = playWin(true);

    // the full motion: confetti, coins seen flying, riders running to their waypoints
    EXPECT_TRUE(full.confetti);
    EXPECT_TRUE(full.coinSeenInFlight);
    EXPECT_GT(full.riderFramesOffWaypoint, 30);
    // with less: none of it, the riders standing where they run to from the frame after they get off
    EXPECT_FALSE(reduced.confetti);
    EXPECT_FALSE(reduced.coinSeenInFlight);
    EXPECT_LE(reduced.riderFramesOffWaypoint, 3) << "one frame at the drop point for each rider";

    // and the same game: every sound, pulse, log line and load in the same frame, every coin landing
    // in the label in the same frame
    EXPECT_EQ(reduced.trace, full.trace);
    EXPECT_EQ(reduced.coinLabel, full.coinLabel);
    ASSERT_FALSE(full.coinLabel.empty());
    EXPECT_NE(full.coinLabel.front(), full.coinLabel.back()) << "coins landed during the run";
}
