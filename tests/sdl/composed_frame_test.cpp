// The still part of the picture (board, station, top bar) is composed once and copied from then on.
// Whatever changes, the frame must be the one drawn from scratch: the real game is drawn every frame by
// one renderer, which composes, and after each change its frame is compared pixel for pixel with the
// first frame of a fresh renderer, which composes nothing yet. And drawing a frame of play allocates
// nothing.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/headless/headless.h"
#include "app/looks/game_effects.h"
#include "app/looks/game_looks.h"
#include "bench/alloc_counter.h"
#include "game/board/VQThemeManager.h"
#include "platform/render.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/view.h"
#include "platform/ui.h"
#include "render_stage.h"
#include "window_fixture.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The window's renderer drawing into a surface of its own.
class Drawer : RenderStage {
public:
    Drawer() : RenderStage(kWidth, kHeight, true) { window_fixture::useOffscreenDrivers(); }

    eng::sdl::Pixels draw(eng::Engine& engine, const eng::sdl::View& view) {
        scene_->draw(engine, view);
        SDL_RenderFlush(renderer_);
        return eng::sdl::readPixels(renderer_);
    }
    eng::sdl::SceneRenderer& scene() { return *scene_; }
    // How many labels, shape pictures and file pictures were made since the start.
    int64_t made() const {
        return text_->renderCount() + scene_->spriteRenders() + scene_->art().rasterised();
    }
};

// How many pixels differ, and the first that does.
std::string difference(const eng::sdl::Pixels& a, const eng::sdl::Pixels& b) {
    if (a.width != b.width || a.height != b.height) {
        return "the pictures' sizes differ";
    }
    int count = 0, fx = -1, fy = -1;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.at(x, y) != b.at(x, y)) {
                if (count++ == 0) {
                    fx = x;
                    fy = y;
                }
            }
        }
    }
    return count == 0 ? ""
                      : std::to_string(count) + " pixels differ, the first at (" + std::to_string(fx) + ", " +
                            std::to_string(fy) + ")";
}

// The first interface label showing `text`.
eng::Text* labelShowing(eng::Engine& e, const std::string& text) {
    eng::Text* found = nullptr;
    e.forEachObject([&](eng::GameObject& o) {
        if (auto* t = o.getComponent<eng::Text>(); t != nullptr && found == nullptr && t->text == text) {
            found = t;
        }
    });
    return found;
}

eng::GameObject* objectNamed(eng::Engine& e, const std::string& name) {
    eng::GameObject* found = nullptr;
    e.forEachObject([&](eng::GameObject& o) {
        if (found == nullptr && o.name() == name) {
            found = &o;
        }
    });
    return found;
}

// The board: the shape of the lowest layer.
eng::MeshRenderer* board(eng::Engine& e) {
    eng::MeshRenderer* found = nullptr;
    e.forEachObject([&](eng::GameObject& o) {
        if (auto* r = o.getComponent<eng::MeshRenderer>();
            r != nullptr && (found == nullptr || r->layer < found->layer)) {
            found = r;
        }
    });
    return found;
}

struct Change {
    const char* what;
    std::function<void(app::HeadlessGame&, eng::sdl::View&)> make;
    bool opensScreens = false; // they fade in, where a fresh renderer shows what it finds as shown long ago
};

TEST(ComposedFrame, AfterEachChangeTheFrameIsTheOneDrawnFromScratch) {
    const std::vector<Change> changes{
        {"nothing",
         [](app::HeadlessGame&, eng::sdl::View&) {
         }},
        {"the train setting off up the board",
         [](app::HeadlessGame& g, eng::sdl::View&) {
             g.swipe({270, 480}, {0, 100});
         }},
        {"the level's label",
         [](app::HeadlessGame& g, eng::sdl::View&) {
             labelShowing(g.engine(), "LEVEL 1")->text = "LEVEL 77";
         }},
        {"the board's colour",
         [](app::HeadlessGame& g, eng::sdl::View&) {
             board(g.engine())->sharedMaterial = std::make_shared<const eng::Material>(
                 eng::Material{"Board", {0.5f, 0.2f, 0.2f, 1}, eng::Finish::Matte});
         }},
        {"the board moved by a pixel",
         [](app::HeadlessGame& g, eng::sdl::View&) {
             eng::Transform& t = board(g.engine())->gameObject().transform();
             t.setPosition(t.position() + eng::Vec3{0.02f, 0, 0});
         }},
        {"the station hidden",
         [](app::HeadlessGame& g, eng::sdl::View&) {
             objectNamed(g.engine(), "Station")->setActive(false);
         }},
        {"a shape set down on the board",
         [](app::HeadlessGame& g, eng::sdl::View&) {
             eng::GameObject& o = g.engine().CreateObject("Newcomer");
             o.transform().setPosition({1, -2, 0});
             auto& r = o.addComponent<eng::MeshRenderer>();
             r.shape = eng::Shape::RoundedBox;
             r.size = {0.9f, 0.9f};
             r.layer = 1;
         }},
        {"the train's theme",
         [](app::HeadlessGame&, eng::sdl::View&) {
             Plinthar::VQThemeManager::_instance.get()->NextTheme();
         }},
        {"the level loaded again",
         [](app::HeadlessGame& g, eng::sdl::View&) { g.engine().LoadScene(g.engine().activeSceneName()); },
         true},
        {"the window's shape (bars beside the game)",
         [](app::HeadlessGame&, eng::sdl::View& v) {
             v = eng::sdl::View::fit(kWidth, kHeight - 100);
             v.outputHeight = kHeight;
             v.offsetY += 50;
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        app::HeadlessGame game{app::GameConfig{}};
        game.runSeconds(0.5);
        Drawer composing;
        eng::sdl::View view = eng::sdl::View::fit(kWidth, kHeight);
        for (int i = 0; i < 20; ++i) {
            game.frame();
            composing.draw(game.engine(), view);
        }
        ASSERT_TRUE(composing.scene().lastFrameComposed()) << "the still part was never composed";
        change.make(game, view);
        // the frame right after the change, then one long after it (the picture composed again, and
        // a screen that opened has faded in)
        for (int frames : {1, 40}) {
            if (frames == 1 && change.opensScreens) {
                continue;
            }
            for (int i = 0; i < frames; ++i) {
                game.frame();
                composing.draw(game.engine(), view);
            }
            const eng::sdl::Pixels shown = composing.draw(game.engine(), view);
            Drawer fresh;
            EXPECT_EQ(difference(shown, fresh.draw(game.engine(), view)), "")
                << "after " << frames << " frames";
        }
    }
}

TEST(ComposedFrame, DrawingAFrameOfPlayAllocatesNothing) {
    app::HeadlessGame game{app::GameConfig{}};
    game.runSeconds(0.5);
    game.swipe({270, 480}, {0, 100}); // the train sets off up the board
    Drawer drawer;
    const eng::sdl::View view = eng::sdl::View::fit(kWidth, kHeight);
    for (int i = 0; i < 30; ++i) {
        game.frame();
        drawer.draw(game.engine(), view);
    }
    uint64_t allocations = 0;
    int steady = 0, composed = 0;
    for (int i = 0; i < 60; ++i) {
        game.frame(); // the game's own frame is not what is counted here
        const uint64_t before = bench::allocations();
        const int64_t madeBefore = drawer.made();
        drawer.scene().draw(game.engine(), view);
        // a frame that shows something for the first time (a new number, a new wagon) makes its
        // picture; every other frame only reuses what it keeps
        if (drawer.made() == madeBefore) {
            allocations += bench::allocations() - before;
            ++steady;
        }
        composed += drawer.scene().lastFrameComposed() ? 1 : 0;
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(steady, 40);
    EXPECT_GT(composed, 50) << "the board and the top bar are still while the train moves";
}

} // namespace
