// The game's pictures from their vector files (resources/art): every file draws at the window sizes
// a player has, without a fallback or a warning; what the window shows of the locomotive comes from
// its file; a missing or broken file is told once and its look painted instead; and a picture is
// rasterised again only when the size it is shown at changes.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/headless/headless.h"
#include "app/looks/game_effects.h"
#include "app/looks/game_looks.h"
#include "game/flow/GameManager.h"
#include "game/scene/looks.h"
#include "game/train/EatingSnakeManager.h"
#include "game/train/SnakeManager.h"
#include "game/train/VQTrain.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/view.h"
#include "window_fixture.h"

namespace {

namespace key = scene::looks;

// Every look the game draws from a file.
const std::vector<eng::LookKey>& lookKeysWithArt() {
    // Built on the first call and shared afterwards; the order here is the order of the names
    // artFiles returns.
    static const std::vector<eng::LookKey> keys{
        key::kLocomotive, key::kWagon, key::kBlockToken, key::kObstacle,       key::kStation,
        key::kPerson,     key::kRider, key::kCoin,       key::kSettingsButton, key::kLevelsButton};
    return keys;
}

// Registers the game's looks in a registry of its own and asks each painter for its file. A look
// without one fails the calling test but does not stop it, and the list is then one name shorter.
// The names carry the folder and no extension, as in "art/wagon".
std::vector<std::string> artFiles() {
    eng::sdl::LookRegistry registry;
    app::looks::registerGameLooks(registry);
    std::vector<std::string> files;
    for (const eng::LookKey& k : lookKeysWithArt()) {
        const eng::sdl::Painter* p = registry.find(k);
        EXPECT_TRUE(p != nullptr && !p->art.empty()) << k.name() << " has no file";
        if (p != nullptr && !p->art.empty()) {
            files.push_back(p->art);
        }
    }
    return files;
}

// The real game, level 12 (past the tutorial, with obstacles), played a little with two wagons behind the
// locomotive, drawn by the window's renderer into a surface of w x h pixels.
class GameOnScreen {
public:
    // The members are built first, so game_ already has its resources when the body starts. The
    // two preferences are stored before the body runs any frame, and the game then plays 0.5 + 0.3
    // + 0.5 = 1.3 seconds, so that each instance reaches its first picture by the same steps.
    GameOnScreen(int w, int h, std::optional<std::filesystem::path> resources = std::nullopt)
        : width_(w), height_(h), game_(configWith(resources)) {
        window_fixture::useOffscreenDrivers();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        // A software renderer paints straight into surface_, so the tests need no visible window,
        // and the surface has to outlive the renderer.
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        std::string error;
        text_ = eng::sdl::TextCache::open(renderer_, eng::sdl::kDefaultFontFile, error);
        EXPECT_TRUE(text_) << error;
        eng::sdl::LookRegistry looks;
        app::looks::registerGameLooks(looks);
        scene_ = std::make_unique<eng::sdl::SceneRenderer>(renderer_, *text_, std::move(looks),
                                                           app::looks::animatorEffect);
        game_.engine().prefs().SetInt("LEVEL", 12);
        game_.engine().prefs().SetInt("LEVELINDEX", 11);
        game_.runSeconds(0.5);
        // The swipe is given in the game's own coordinates, not in output pixels: it starts at
        // 540, 960 whatever w and h are.
        game_.swipe({540, 960}, {0, 200}); // up the board
        game_.runSeconds(0.3);
        auto* follower = game_.engine().FindObjectOfType<Plinthar::SnakeManager>();
        auto* eating = game_.engine().FindObjectOfType<Plinthar::EatingSnakeManager>();
        // If either object is not in the scene no wagons are added, and the rest of the set-up
        // goes on without them.
        if (follower != nullptr && eating != nullptr) {
            follower->AddBodyParts(eating->snakeBodyObj, 8);
            follower->AddBodyParts(eating->snakeBodyObj, 16);
        }
        game_.runSeconds(0.5);
    }
    // Takes things down in the reverse order of their making: the scene renderer was given the
    // text cache and the SDL renderer, the text cache was opened on the SDL renderer, and that one
    // draws into the surface. Left to the members' own destructors, the first two would go only
    // after the renderer they use was destroyed.
    ~GameOnScreen() {
        scene_.reset();
        text_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    GameOnScreen(const GameOnScreen&) = delete;
    GameOnScreen& operator=(const GameOnScreen&) = delete;

    // Draws the game as it stands and runs no frames, so two calls in a row show the same moment;
    // callers step the game themselves. A view other than the screen's own changes the scale of
    // the picture, while the surface keeps its size.
    eng::sdl::Pixels draw(eng::sdl::View view) {
        scene_->draw(game_.engine(), view);
        // SDL may hold drawing commands back in a batch; this carries them out before the pixels
        // are read.
        SDL_RenderFlush(renderer_);
        return eng::sdl::readPixels(renderer_);
    }
    eng::sdl::Pixels draw() { return draw(view()); }
    // Both the plain draw and locomotiveOnScreen use this view, which is why a projected position
    // can be looked up directly in the pixels.
    eng::sdl::View view() const { return eng::sdl::View::fit(width_, height_); }
    app::HeadlessGame& game() { return game_; }
    eng::sdl::SceneRenderer& renderer() { return *scene_; }

    // Where the locomotive stands on the screen, in output pixels, and a board unit in output pixels.
    eng::Vec2 locomotiveOnScreen(float& unit) {
        // Needs a scene with a train and a camera tagged MainCamera. A position goes through the
        // camera to the game's screen, then through the view to output pixels.
        const auto* train = game_.engine().FindObjectOfType<Plinthar::VQTrain>();
        const auto* camera = game_.engine().FindWithTag("MainCamera")->getComponent<eng::Camera>();
        const eng::Vec3 at = train->gameObject().transform().position();
        const eng::sdl::View v = view();
        auto project = [&](eng::Vec3 p) {
            const eng::Vec3 s = camera->WorldToScreenPoint(p);
            return v.toOutput({s.x, s.y});
        };
        // Measures the scale rather than assuming it: the distance on the screen between the
        // locomotive and a point one board unit beside it along x.
        unit = (project(at + eng::Vec3{1, 0, 0}) - project(at)).length();
        return project(at);
    }

    // The warnings the game logged.
    std::vector<std::string> warnings() {
        // Goes through the whole trace each time, so the result covers everything since the game
        // was made. Only log entries with the picture message count; if that wording changes, the
        // checks for an empty list would pass without testing anything.
        std::vector<std::string> w;
        for (const auto& e : game_.trace().events()) {
            if (e.kind == "log" && e.field("text").find("cannot draw the picture") != std::string::npos) {
                w.push_back(e.field("text"));
            }
        }
        return w;
    }

private:
    // Static because it runs in the constructor's initialiser list, before game_ exists. An empty
    // optional is passed on as it is.
    static app::GameConfig configWith(const std::optional<std::filesystem::path>& resources) {
        app::GameConfig c;
        c.resources = resources;
        return c;
    }
    int width_, height_;
    app::HeadlessGame game_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<eng::sdl::TextCache> text_;
    std::unique_ptr<eng::sdl::SceneRenderer> scene_;
};

// A copy of the built-in resources in a folder (as a designer gives one with --resources), with
// `change` applied to its art.
std::filesystem::path resourcesFolder(const std::function<void(const std::filesystem::path& art)>& change) {
    std::filesystem::path dir = window_fixture::testFolder();
    std::filesystem::create_directories(dir / "LevelsData");
    std::filesystem::create_directories(dir / "art");
    // The embedded name has no extension, the file in the folder needs one. The stream is a
    // temporary, so the text is written and closed by the end of the statement.
    std::ofstream(dir / "LevelsData/LevelsData.json") << eng::embeddedResource("LevelsData/LevelsData");
    for (const std::string& file : artFiles()) {
        // A picture may have a second layer under the same name with "-fixed" added. Where none is
        // embedded the lookup gives null and no file is written.
        for (const std::string& layer : {file, file + "-fixed"}) {
            if (const char* text = eng::embeddedResource(layer)) {
                std::ofstream(dir / (layer + ".svg")) << text;
            }
        }
    }
    // Runs after all the copies are made, so that it can remove or overwrite them.
    change(dir / "art");
    return dir;
}

// The share of pixels in a box of `size` board units around `centre` that are pure green.
double greenShare(const eng::sdl::Pixels& px, eng::Vec2 centre, float unit, eng::Vec2 size) {
    // With 100 pixels to a unit, a size of 0.9 by 0.7 gives a box of 90 by 70 pixels; the right
    // and bottom edges are left out. The box is not clipped to the picture and must hold at least
    // one pixel, since their number is the divisor.
    int hits = 0, all = 0;
    const int x0 = static_cast<int>(centre.x - size.x * unit / 2),
              x1 = static_cast<int>(centre.x + size.x * unit / 2);
    const int y0 = static_cast<int>(centre.y - size.y * unit / 2),
              y1 = static_cast<int>(centre.y + size.y * unit / 2);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = px.at(x, y);
            // Red is in bits 16 to 23, green in 8 to 15, blue in the lowest eight. The limits
            // leave a little room for shades just off 00ff00.
            hits += ((p >> 16) & 0xFF) < 40 && ((p >> 8) & 0xFF) > 215 && (p & 0xFF) < 40 ? 1 : 0;
            ++all;
        }
    }
    return static_cast<double>(hits) / all;
}

// The slab covers 100 x 80 of the 128 x 100 drawing, 62.5% of it, centred on the origin of the
// view box. The width matters: a fixed layer of another width is expected to be refused, as a
// later test checks.
const char* kGreenLocomotive =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-64 -50 128 100" width="128" height="100">)"
    R"(<rect x="-50" y="-40" width="100" height="80" fill="#00ff00"/></svg>)";

} // namespace

TEST(GameArt, EveryPictureIsDrawnFromItsFileAtBothWindowSizes) {
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        GameOnScreen screen(w, h);
        // Several pictures with frames between them, so that a fallback or warning that comes only
        // after the first one is caught too.
        for (int i = 0; i < 3; ++i) {
            (void)screen.draw();
            screen.game().runFrames(5);
        }
        EXPECT_EQ(screen.renderer().artFallbacks(), 0);
        // The message is built only when the check fails, so front() is never asked of an empty
        // list.
        EXPECT_TRUE(screen.warnings().empty()) << screen.warnings().front();
        for (const std::string& file : artFiles()) {
            EXPECT_TRUE(screen.renderer().art().kept(file)) << file << " was not drawn from its file";
        }
    }
}

TEST(GameArt, TheLocomotiveOnTheScreenIsDrawnFromItsFile) {
    // a designer's folder where the locomotive's fixed layer is a plain green slab
    const std::filesystem::path dir = resourcesFolder([](const std::filesystem::path& art) {
        std::ofstream(art / "locomotive-fixed.svg") << kGreenLocomotive;
    });
    GameOnScreen changed(540, 960, dir), builtIn(540, 960);
    float unit = 0;
    const eng::Vec2 at = changed.locomotiveOnScreen(unit);
    // No frame runs between measuring the position and drawing, so the box lies on the locomotive.
    // The share only has to show that the slab is there, not how much of it.
    EXPECT_GT(greenShare(changed.draw(), at, unit, {0.9f, 0.7f}), 0.3);
    EXPECT_TRUE(changed.warnings().empty()) << changed.warnings().front();
    float builtInUnit = 0;
    const eng::Vec2 builtInAt = builtIn.locomotiveOnScreen(builtInUnit);
    // The counterpart: the built-in picture has no such green, so the green above can only come
    // from the changed file. Comparing with exactly 0.0 works because no hits give exactly zero.
    EXPECT_EQ(greenShare(builtIn.draw(), builtInAt, builtInUnit, {0.9f, 0.7f}), 0.0);
}

TEST(GameArt, AMissingOrBrokenFileIsToldOnceAndItsLookIsPainted) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& art)> change;
        const char* named; // the file the warning names
        const char* why;
    };
    const Case cases[] = {
        {"missing", [](const auto& art) { std::filesystem::remove(art / "locomotive.svg"); },
         "locomotive.svg", "does not exist"},
        {"not a drawing",
         [](const auto& art) { std::ofstream(art / "locomotive.svg") << "a cab and a chimney"; },
         "locomotive.svg", "not a drawing"},
        {"draws nothing",
         [](const auto& art) {
             std::ofstream(art / "locomotive.svg")
                 << R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="96"/>)";
         },
         "locomotive.svg", "draws nothing"},
        {"a fixed layer of another width",
         [](const auto& art) {
             // The small rectangle gives this layer something to draw, so that its width is the
             // reason for refusing it and not an empty drawing.
             std::ofstream(art / "locomotive-fixed.svg")
                 << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="96"><rect width="9" height="9"/></svg>)";
         },
         "locomotive-fixed.svg", "width"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder and a new game for each case, so warnings told in one case cannot count in
        // the next.
        GameOnScreen screen(540, 960, resourcesFolder(c.change));
        float unit = 0;
        const eng::Vec2 at = screen.locomotiveOnScreen(unit);
        eng::sdl::Pixels px;
        // One picture could not show that the warning is told only once. The last of the four is
        // kept for the colour checks below.
        for (int i = 0; i < 4; ++i) {
            px = screen.draw();
            screen.game().runFrames(2);
        }
        const std::vector<std::string> told = screen.warnings();
        // Has to stop the test on failure, because the next lines read told[0].
        ASSERT_EQ(told.size(), 1u) << "one warning, however many frames";
        EXPECT_NE(told[0].find(c.named), std::string::npos) << told[0];
        EXPECT_NE(told[0].find(c.why), std::string::npos) << told[0];
        EXPECT_GT(screen.renderer().artFallbacks(), 0);
        // the painter draws the locomotive where it stands: not the board's colour there
        const uint32_t centre = px.at(static_cast<int>(at.x + 0.3f * unit), static_cast<int>(at.y));
        // A point on the same row, 2.5 units to the side of the locomotive, stands for the bare
        // board.
        const uint32_t board = px.at(static_cast<int>(at.x + 2.5f * unit), static_cast<int>(at.y));
        EXPECT_NE(centre, board);
        // and the other looks still come from their files
        EXPECT_TRUE(screen.renderer().art().kept("art/wagon"));
    }
}

TEST(GameArt, APictureIsRasterisedAgainOnlyWhenItsSizeChanges) {
    GameOnScreen screen(540, 960);
    (void)screen.draw();
    const int64_t first = screen.renderer().art().rasterised();
    // At least one for each file; layers may add more, so the exact number is left open.
    EXPECT_GE(first, static_cast<int64_t>(artFiles().size()));
    struct Step {
        const char* what;
        eng::sdl::View view;
        bool more;
    };
    // Only the view changes, as no frames are run. The third step expects no new work, which holds
    // only if the pictures of the first size are still kept after the smaller ones were made.
    for (const Step& s : {Step{"the same size again", eng::sdl::View::fit(540, 960), false},
                          Step{"a window half as large", eng::sdl::View::fit(270, 480), true},
                          Step{"back to the first size", eng::sdl::View::fit(540, 960), false}}) {
        SCOPED_TRACE(s.what);
        const int64_t before = screen.renderer().art().rasterised();
        for (int i = 0; i < 3; ++i) {
            (void)screen.draw(s.view);
        }
        // Checks both ways: the count must rise where the size is new and must stay the same where
        // it is not.
        EXPECT_EQ(screen.renderer().art().rasterised() > before, s.more);
    }
}
