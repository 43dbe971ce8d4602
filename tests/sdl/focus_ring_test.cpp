// The ring around the control that has the keys' focus, drawn by the window's renderer over the real
// scene: yellow with a dark edge around the focused control after a key, moving with the focus, and
// gone after a press of the pointer; and in a real window, Tab and Shift+Tab from the keyboard.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/headless/headless.h"
#include "app/window/windowed.h"
#include "platform/interface.h"
#include "platform/object.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/view.h"
#include "render_stage.h"
#include "window_fixture.h"

namespace {

using eng::Vec2;

constexpr int kWidth = 540, kHeight = 960; // half the game's screen

class RingStage : public RenderStage {
public:
    RingStage() : RenderStage(kWidth, kHeight) {}
    eng::sdl::Pixels draw(eng::Engine& e) {
        scene_->draw(e, view_);
        return eng::sdl::readPixels(renderer_);
    }
    // The colour drawn at a point of the game's screen (game pixels, y upward).
    static SDL_Color at(const eng::sdl::Pixels& px, Vec2 game) {
        const Vec2 p = view_.toOutput(game);
        const uint32_t c = px.at(static_cast<int>(p.x), static_cast<int>(p.y));
        return {static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c), 255};
    }

private:
    static inline const eng::sdl::View view_ = eng::sdl::View::fit(kWidth, kHeight);
};

bool yellow(SDL_Color c) {
    return c.r > 220 && c.g > 190 && c.b < 60;
}
bool dark(SDL_Color c) {
    return c.r < 40 && c.g < 40 && c.b < 40;
}

eng::GameObject& named(eng::Engine& e, const std::string& name) {
    for (eng::GameObject* o : e.allObjects()) {
        if (o->name() == name && !o->isTemplate() && o->activeInHierarchy()) {
            return *o;
        }
    }
    ADD_FAILURE() << "no " << name;
    return *e.allObjects().front();
}

// Whether a ring lies around the control from `min` to `max` on the screen (game pixels) on all
// four sides: going out from the middle of each side, yellow within 30 game pixels, then a dark edge.
bool ringedOnEverySide(const eng::sdl::Pixels& px, Vec2 min, Vec2 max) {
    const Vec2 c = (min + max) * 0.5f;
    struct Side {
        Vec2 from, out;
    };
    for (const Side& side : {Side{{c.x, max.y}, {0, 1}}, Side{{c.x, min.y}, {0, -1}},
                             Side{{min.x, c.y}, {-1, 0}}, Side{{max.x, c.y}, {1, 0}}}) {
        bool seenYellow = false, edgeAfter = false;
        for (float d = 0; d <= 30 && !edgeAfter; d += 1) {
            const SDL_Color colour = RingStage::at(px, side.from + side.out * d);
            seenYellow = seenYellow || yellow(colour);
            edgeAfter = seenYellow && dark(colour);
        }
        if (!edgeAfter) {
            return false;
        }
    }
    return true;
}

bool anyYellowAround(const eng::sdl::Pixels& px, Vec2 min, Vec2 max) {
    const Vec2 c = (min + max) * 0.5f;
    for (int step = 0; step <= 30; ++step) {
        const auto d = static_cast<float>(step);
        for (Vec2 p :
             {Vec2{c.x, max.y + d}, Vec2{c.x, min.y - d}, Vec2{min.x - d, c.y}, Vec2{max.x + d, c.y}}) {
            if (yellow(RingStage::at(px, p))) {
                return true;
            }
        }
    }
    return false;
}

TEST(FocusRing, ARingIsDrawnAroundTheFocusedControlAfterAKeyAndNotAfterThePointer) {
    app::HeadlessGame game;
    game.runFrames(3);
    eng::Engine& e = game.engine();
    RingStage stage;
    EXPECT_FALSE(e.ui().focusRing(e)) << "in play nothing has the focus";

    game.key("Escape");   // the settings, with the focus on their first switch
    game.runSeconds(0.3); // the screen has faded in
    const std::optional<eng::Control> sound = e.ui().focusRing(e);
    ASSERT_TRUE(sound);
    EXPECT_EQ(e.ui().focused(e), &named(e, "SOUNDSwitch"));
    EXPECT_TRUE(ringedOnEverySide(stage.draw(e), sound->min, sound->max));

    game.key("Tab");
    game.key("Tab"); // past the volume slider to the vibration switch: the ring goes with it
    const std::optional<eng::Control> vibration = e.ui().focusRing(e);
    ASSERT_TRUE(vibration);
    const eng::sdl::Pixels moved = stage.draw(e);
    EXPECT_TRUE(ringedOnEverySide(moved, vibration->min, vibration->max));
    EXPECT_FALSE(anyYellowAround(moved, sound->min, sound->max));

    // a press of the pointer on the panel, away from every control: the ring is hidden
    game.press({540, 1500});
    game.release({540, 1500});
    EXPECT_FALSE(anyYellowAround(stage.draw(e), vibration->min, vibration->max));
}

TEST(FocusRing, TabAndShiftTabInAWindowMoveTheRingThroughTheSettings) {
    window_fixture::useOffscreenDrivers();
    const std::filesystem::path dir = window_fixture::testFolder();
    app::WindowedOptions o;
    o.dataDir = dir;
    o.seed = 1;
    o.frames = 1000000; // frames of exactly 1/60 s
    o.logToConsole = false;
    std::ostringstream err;
    int code = -1;
    std::unique_ptr<app::WindowedGame> game = app::WindowedGame::create(o, err, code);
    ASSERT_TRUE(game) << err.str();
    auto steps = [&](int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(game->step());
        }
    };
    steps(5);
    window_fixture::pushKey(SDLK_ESCAPE);
    window_fixture::pushKey(SDLK_TAB);
    window_fixture::pushKey(SDLK_TAB);
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.state = SDL_PRESSED;
    back.key.keysym.sym = SDLK_TAB;
    back.key.keysym.scancode = SDL_SCANCODE_TAB;
    back.key.keysym.mod = KMOD_LSHIFT;
    window_fixture::push(back);
    steps(20); // the keys come in over the next frames; the settings fade in
    eng::Engine& e = game->engine();
    const eng::GameObject* focused = e.ui().focused(e);
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->name(), "EFFECTS VOLUMESlider") << "down two, back one";
    const std::optional<eng::Control> ring = e.ui().focusRing(e);
    ASSERT_TRUE(ring);
    const eng::sdl::Pixels px = game->capture();
    ASSERT_EQ(px.width, 540); // the size the stage's view is made for
    EXPECT_TRUE(ringedOnEverySide(px, ring->min, ring->max));
    game.reset();
    std::filesystem::remove_all(dir);
}

} // namespace
