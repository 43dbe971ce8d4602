// The game's looks, animation responses and sound cues in the window (app/looks): every look and
// clip the scene names has its painter and its sound, each painter draws its look where it stands,
// and a look without a painter falls back to its generic shape.

#include <algorithm>
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/headless/headless.h"
#include "app/looks/game_effects.h"
#include "app/looks/game_looks.h"
#include "app/looks/game_sounds.h"
#include "game/scene/anim_states.h"
#include "game/scene/game_scene.h"
#include "game/scene/looks.h"
#include "game/shell/PlayerOptions.h"
#include "platform/animator.h"
#include "platform/recording.h"
#include "platform/render.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/view.h"
#include "platform/ui.h"
#include "render_stage.h"

using eng::Vec2;
using eng::Vec3;

namespace {

struct Quiet : eng::LogSink {
    void log(eng::LogLevel, std::string_view) override {}
};

} // namespace

// ---------------------------------------------------------------- what the scene names

TEST(GameLooks, EveryLookTheSceneNamesHasAPainter) {
    app::HeadlessGame game;
    game.runFrames(3); // the scene is built and its locomotive made from its template
    eng::sdl::LookRegistry registry;
    app::looks::registerGameLooks(registry);
    std::set<std::string> named;
    for (eng::GameObject* o : game.engine().allObjects()) { // templates too: wagons are made from one
        for (const auto& c : o->components()) {
            eng::LookKey look;
            if (auto* r = dynamic_cast<eng::MeshRenderer*>(c.get())) {
                look = r->look;
            } else if (auto* i = dynamic_cast<eng::Image*>(c.get())) {
                look = i->look;
            }
            if (!look.empty()) {
                named.insert(look.name());
                EXPECT_NE(registry.find(look), nullptr)
                    << "no painter for the look \"" << look.name() << "\" of " << o->name();
            }
        }
    }
    // the scene gives these their looks (riders and pedestrians are people)
    for (const eng::LookKey& key :
         {scene::looks::kLocomotive, scene::looks::kWagon, scene::looks::kBlockToken, scene::looks::kObstacle,
          scene::looks::kStation, scene::looks::kPerson, scene::looks::kRider, scene::looks::kConfetti,
          scene::looks::kCoin, scene::looks::kProgressBar}) {
        EXPECT_EQ(named.count(key.name()), 1u) << "nothing in the scene looks like " << key.name();
    }
}

TEST(GameSounds, EveryClipTheSceneNamesHasASoundOfItsOwn) {
    // The scene makes all its clips in one place and lists them; a clip made anywhere else would
    // show up in what a short game plays.
    Quiet log;
    eng::sdl::SdlAudio audio(log, true); // no device: the names are kept all the same
    app::looks::registerGameSounds(audio);
    const std::vector<std::string> clips = scene::soundClips();
    EXPECT_GE(clips.size(), 12u);
    for (const std::string& clip : clips) {
        EXPECT_TRUE(audio.hasSound(clip)) << "no sound for the clip \"" << clip << "\"";
    }
    app::HeadlessGame game;
    game.engine().prefs().SetInt("LEVEL", 3); // past the tutorial, which takes only upward swipes
    game.engine().prefs().SetInt("LEVELINDEX", 2);
    game.runSeconds(1);
    game.swipe({540, 960}, {300, 0}); // the train heads right, off the board, and crashes
    game.runSeconds(6);
    int played = 0;
    for (const auto& e : game.trace().events()) {
        if (e.kind == "sound") {
            ++played;
            EXPECT_TRUE(audio.hasSound(e.field("clip")))
                << "no sound for the clip \"" << e.field("clip") << "\"";
        }
    }
    EXPECT_GE(played, 3);
}

TEST(GameSounds, EveryCueIsItsOwnShortCleanSound) {
    constexpr int kRate = 44100;
    std::set<std::vector<float>> seen;
    for (const app::looks::GameSound& cue : app::looks::gameSounds()) {
        SCOPED_TRACE(std::string(cue.clip));
        std::vector<float> s = eng::sdl::synthesize(cue.recipe, kRate, eng::sdl::noiseSeedOf(cue.clip));
        ASSERT_FALSE(s.empty());
        EXPECT_LT(s.size(), static_cast<size_t>(kRate)); // under a second: a cue, not a tune
        float peak = 0;
        for (float v : s) {
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 1.0f);
        // no click where the sound starts or stops
        EXPECT_LT(std::fabs(s.front()), 0.05f);
        EXPECT_LT(std::fabs(s.back()), 0.05f);
        EXPECT_TRUE(seen.insert(s).second) << "sounds like another cue";
    }
    // and none sounds like the neutral blip of a clip without a recipe
    EXPECT_EQ(seen.count(eng::sdl::synthesize(eng::sdl::blipRecipe(), kRate, 0)), 0u);
}

// ---------------------------------------------------------------- animation responses

TEST(GameEffects, EveryStateTheGameNamesHasAResponseAndTheGamePlaysNoOther) {
    for (const eng::AnimKey& state : scene::anim::kStates) {
        EXPECT_TRUE(app::looks::hasResponse(state)) << "no response for the state " << state;
    }
    EXPECT_FALSE(app::looks::hasResponse(eng::AnimKey("Wave"))) << "a pose only a scene binds has none";
    // what a level to its crash plays is all named
    const std::set<uint32_t> named = [] {
        std::set<uint32_t> ids;
        for (const eng::AnimKey& state : scene::anim::kStates) {
            ids.insert(state.id());
        }
        return ids;
    }();
    app::HeadlessGame game;
    game.engine().prefs().SetInt("LEVEL", 3);
    game.engine().prefs().SetInt("LEVELINDEX", 2);
    int played = 0;
    auto check = [&] {
        for (const eng::Animator* a : game.engine().FindObjectsOfType<eng::Animator>()) {
            for (const eng::AnimatorRequest& r : a->recent()) {
                if (r.kind == eng::AnimatorRequest::Kind::Play) {
                    ++played;
                    EXPECT_EQ(named.count(r.name.id()), 1u)
                        << a->gameObject().name() << " played " << r.name << ", which the game does not name";
                }
            }
        }
    };
    game.runSeconds(1);
    check();
    game.swipe({540, 960}, {300, 0}); // the train turns right, heads off the board and crashes
    game.runSeconds(1.5);
    check();
    EXPECT_GE(played, 3);
}

TEST(GameEffects, StatesRespondBrieflyAndThenLeaveTheObjectAsItIs) {
    using app::looks::stateEffect;
    namespace anim = scene::anim;
    struct Case {
        eng::AnimKey state;
        double during;
        double after;
    };
    for (const Case& c :
         {Case{anim::kPickup, 0.15, 0.4}, Case{anim::kMerge, 0.2, 0.5}, Case{anim::kRotate, 0.09, 0.3},
          Case{anim::kCrash, 0.1, 0.8}, Case{anim::kClick, 0.1, 0.3}, Case{anim::kSpawn, 0.1, 0.5},
          Case{anim::kCollect, 0.15, 0.4}, Case{anim::kComplete, 0.2, 0.6}, Case{anim::kFailed, 0.2, 0.6},
          Case{eng::AnimKey("SomethingNew"), 0.12, 0.3}}) {
        SCOPED_TRACE(c.state.name());
        EXPECT_FALSE(stateEffect(c.state, c.during).none());
        EXPECT_TRUE(stateEffect(c.state, c.after).none());
    }
    EXPECT_TRUE(stateEffect(anim::kIdle, 0.1).none());
    EXPECT_TRUE(stateEffect(anim::kProgress, 0.1).none()) << "the bar shows it by its fill alone";
    // eating squashes a part along its length and widens it across; a merge pops it past its size
    EXPECT_LT(stateEffect(anim::kPickup, 0.14).scaleX, 0.85f);
    EXPECT_GT(stateEffect(anim::kPickup, 0.14).scaleY, 1.12f);
    EXPECT_GT(stateEffect(anim::kMerge, 0.1).scaleX, 1.3f);
    EXPECT_LT(stateEffect(anim::kClick, 0.1).scaleX, 0.9f);
    EXPECT_NE(stateEffect(anim::kCrash, 0.05).shake, Vec2{});
    EXPECT_GT(stateEffect(anim::kMerge, 0.01).flashAmount, 0.5f);
    // a block that despawns blinks gently, beats (swells and flashes, never faded) in its last two
    // seconds so the player sees it is about to move, shrinks at the end and is gone once the state
    // has run
    EXPECT_LT(stateEffect(anim::kDespawn, 0.5).alpha, 1.0f);
    float calmSwell = 0, warningSwell = 0, warningFlash = 0;
    int beats = 0;
    bool rising = false;
    for (int step = 0; step < 300; ++step) {
        const double t = step * 0.01;
        const eng::sdl::Effect e = stateEffect(anim::kDespawn, t);
        if (t < 1.3) {
            calmSwell = std::max(calmSwell, e.scaleX);
            continue;
        }
        EXPECT_EQ(e.alpha, 1.0f) << "at " << t;
        warningFlash = std::max(warningFlash, e.flashAmount);
        if (e.scaleX > 1.2f && !rising) {
            ++beats;
        }
        rising = e.scaleX > 1.2f; // one beat for every rise past 1.2
        warningSwell = std::max(warningSwell, e.scaleX);
    }
    EXPECT_EQ(calmSwell, 1.0f) << "the calm blink does not swell";
    EXPECT_GT(warningSwell, 1.25f);
    EXPECT_GT(warningFlash, 0.6f);
    EXPECT_GE(beats, 4) << "a few beats in the last seconds, not one";
    EXPECT_LT(stateEffect(anim::kDespawn, 3.2).scaleX, 0.6f);
    EXPECT_EQ(stateEffect(anim::kDespawn, 3.4).alpha, 0.0f);
    // a closing screen fades out and stays faded until it is hidden
    for (const eng::AnimKey& outro : {anim::kSettingsOutro, anim::kRatingOutro, anim::kLevelSelectorOutro}) {
        SCOPED_TRACE(outro.name());
        EXPECT_NEAR(stateEffect(outro, 0.25).alpha, 0.5f, 0.01f);
        EXPECT_EQ(stateEffect(outro, 0.7).alpha, 0.0f);
    }
}

TEST(GameEffects, WithReducedMotionTheSquashAndThePopOnlyFlash) {
    using app::looks::stateEffect;
    namespace anim = scene::anim;
    const bool was = Plinthar::CurrentOptions.reducedMotion;
    Plinthar::CurrentOptions.reducedMotion = true;
    for (const eng::AnimKey& state : {anim::kPickup, anim::kMerge}) {
        SCOPED_TRACE(state.name());
        for (double t : {0.05, 0.1, 0.14, 0.2}) {
            const eng::sdl::Effect e = stateEffect(state, t);
            EXPECT_EQ(e.scaleX, 1.0f) << "at " << t;
            EXPECT_EQ(e.scaleY, 1.0f) << "at " << t;
            EXPECT_GT(e.flashAmount, 0.05f) << "at " << t << ": still seen to happen";
        }
    }
    Plinthar::CurrentOptions.reducedMotion = was;
}

// With reduced motion every state keeps its length and its colour, but nothing shakes or bobs, no
// colour jumps in (a flash) or beats, and the block about to move wears a still ring instead of its
// beat; a rider who gets off fades in where it stands.
TEST(GameEffects, WithReducedMotionNothingShakesFlashesOrBeats) {
    using app::looks::stateEffect;
    namespace anim = scene::anim;
    struct Reduced {
        Reduced() { Plinthar::CurrentOptions.reducedMotion = true; }
        ~Reduced() { Plinthar::CurrentOptions = {}; }
    } reduced;
    constexpr double kFrame = 1.0 / 60;
    for (const eng::AnimKey& state : anim::kStates) {
        SCOPED_TRACE(state.name());
        eng::sdl::Effect before = stateEffect(state, 0);
        for (int step = 0; step < 240; ++step) {
            const eng::sdl::Effect e = stateEffect(state, step * kFrame);
            EXPECT_EQ(e.shake, Vec2{}) << "at frame " << step;
            EXPECT_LE(e.flashAmount, 0.45f) << "at frame " << step;
            // a tint comes and goes over a few frames, never at once
            EXPECT_LE(std::fabs(e.flashAmount - before.flashAmount), 0.05f) << "at frame " << step;
            if (state == anim::kBeckon || state == anim::kOnWin) {
                EXPECT_EQ(e.scaleX, 1.0f) << "what runs on while it shows stands still";
                EXPECT_EQ(e.flashAmount, before.flashAmount);
            }
            before = e;
        }
    }
    // the block: dimmed and still, then a ring for its last two seconds, then gone; it never swells,
    // shrinks or blinks
    int ringFrames = 0;
    for (int step = 0; step < 210; ++step) {
        const double t = step * kFrame;
        const eng::sdl::Effect e = stateEffect(anim::kDespawn, t);
        EXPECT_EQ(e.scaleX, 1.0f) << "at " << t;
        const bool warning = t >= 3.3 - 2.0 && t < 3.3;
        EXPECT_EQ(e.ring > 0, warning) << "at " << t;
        EXPECT_EQ(e.alpha, t < 3.3 ? (warning ? 1.0f : 0.7f) : 0.0f) << "at " << t;
        ringFrames += e.ring > 0;
    }
    EXPECT_GE(ringFrames, 119);
    // crashes and hits still show their red, softly
    EXPECT_GT(stateEffect(anim::kHit, 0.3).flashAmount, 0.4f);
    EXPECT_GT(stateEffect(anim::kCrash, 0.35).flashAmount, 0.25f);
    EXPECT_EQ(stateEffect(anim::kCrash, 0.8).flashAmount, 0.0f);

    // a rider who got off fades in over 0.3 s and does not bob; a pedestrian walks without a bob
    app::HeadlessGame game; // a new game starts from the default options
    Plinthar::CurrentOptions.reducedMotion = true;
    eng::Engine& engine = game.engine();
    eng::GameObject& rider = engine.CreateObject("Rider");
    auto& a = rider.addComponent<eng::Animator>();
    const double since = engine.time().realtimeSinceStartup;
    a.SetBool(anim::kRunning, true);
    a.SetFloat(anim::kMoveSpeed, 2);
    EXPECT_NEAR(app::looks::animatorEffect(a, since + 0.0).alpha, 0.0f, 1e-4f);
    EXPECT_NEAR(app::looks::animatorEffect(a, since + 0.15).alpha, 0.5f, 1e-3f);
    for (double t : {0.31, 0.5, 1.7}) {
        const eng::sdl::Effect e = app::looks::animatorEffect(a, since + t);
        EXPECT_EQ(e.alpha, 1.0f) << t;
        EXPECT_EQ(e.shake, Vec2{}) << t;
        EXPECT_EQ(e.scaleY, 1.0f) << t;
    }
}

// ---------------------------------------------------------------- painting

namespace {

// One mesh renderer in front of a camera, drawn by the software renderer with the game's looks.
class LookStage : RenderStage {
public:
    static constexpr int kWidth = 540, kHeight = 960;
    static constexpr Vec3 kAt{1.5f, -2.0f, 0}; // off the centre, so a look drawn elsewhere shows
    const eng::Color kColor{0.45f, 0.2f, 0.7f, 1};

    LookStage()
        : RenderStage(kWidth, kHeight), recording_(trace_),
          engine_(recording_.services(), eng::Prefs(), eng::Resources()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }

    // Builds the scene: the camera and one renderer of this shape, size and look.
    void show(eng::Shape shape, Vec2 size, eng::LookKey look) {
        engine_.registerScene("Looks", [=, this](eng::Engine& e) {
            eng::GameObject& cam = e.CreateObject("Camera");
            cam.setTag("MainCamera");
            cam.transform().setPosition({0, 0, -10});
            cam.addComponent<eng::Camera>().orthographicSize = 5;
            eng::GameObject& o = e.CreateObject("Shown");
            o.transform().setPosition(kAt);
            auto& r = o.addComponent<eng::MeshRenderer>();
            r.shape = shape;
            r.size = size;
            r.look = look;
            r.layer = 2;
            r.sharedMaterial = std::make_shared<const eng::Material>(eng::Material{"Shown", kColor});
        });
        engine_.LoadScene("Looks");
        engine_.frame(1.0 / 60);
    }
    eng::sdl::Pixels draw(double afterSeconds = 0) {
        for (int steps = static_cast<int>(std::ceil(afterSeconds / 0.05)); steps > 0; --steps) {
            engine_.frame(0.05);
        }
        scene_->draw(engine_, eng::sdl::View::fit(kWidth, kHeight));
        SDL_RenderFlush(renderer_);
        return eng::sdl::readPixels(renderer_);
    }
    // Pixels of the shown colour within a box of `size` board units around where the look stands,
    // as a share of the box.
    double colourShare(const eng::sdl::Pixels& px, Vec2 size) const {
        const float unit = kHeight / 10.0f; // output pixels a board unit, for an orthographic size of 5
        const Vec2 c{kWidth * 0.5f + kAt.x * unit, kHeight * 0.5f - kAt.y * unit};
        const int hx = static_cast<int>(size.x * unit * 0.5f), hy = static_cast<int>(size.y * unit * 0.5f);
        const int want[3] = {static_cast<int>(kColor.r * 255), static_cast<int>(kColor.g * 255),
                             static_cast<int>(kColor.b * 255)};
        int hits = 0;
        for (int y = -hy; y <= hy; ++y) {
            for (int x = -hx; x <= hx; ++x) {
                const uint32_t p = px.at(static_cast<int>(c.x) + x, static_cast<int>(c.y) + y);
                const int got[3] = {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                                    static_cast<int>(p & 0xFF)};
                bool near = true;
                for (int k = 0; k < 3; ++k) {
                    near = near && std::abs(got[k] - want[k]) <= 8;
                }
                hits += near ? 1 : 0;
            }
        }
        return static_cast<double>(hits) / ((2.0 * hx + 1) * (2.0 * hy + 1));
    }
    eng::sdl::SceneRenderer& renderer() { return *scene_; }
    // From now on the shown object has an animation controller, and the renderer shows the game's
    // responses to it.
    eng::Animator& animate() {
        eng::sdl::LookRegistry painters;
        app::looks::registerGameLooks(painters);
        scene_ = std::make_unique<eng::sdl::SceneRenderer>(renderer_, *text_, std::move(painters),
                                                           app::looks::animatorEffect);
        for (eng::GameObject* o : engine_.allObjects()) {
            if (o->name() == "Shown") {
                return o->addComponent<eng::Animator>();
            }
        }
        ADD_FAILURE() << "nothing is shown";
        return engine_.allObjects().front()->addComponent<eng::Animator>();
    }
    // The share of white pixels in the ring between `inner` and `outer` board units from the look's centre.
    double whiteInRing(const eng::sdl::Pixels& px, float inner, float outer) const {
        const float unit = kHeight / 10.0f;
        const Vec2 c{kWidth * 0.5f + kAt.x * unit, kHeight * 0.5f - kAt.y * unit};
        int hits = 0, all = 0;
        const int reach = static_cast<int>(outer * unit) + 1;
        for (int y = -reach; y <= reach; ++y) {
            for (int x = -reach; x <= reach; ++x) {
                const float d = std::hypot(static_cast<float>(x), static_cast<float>(y)) / unit;
                if (d < inner || d > outer) {
                    continue;
                }
                const uint32_t p = px.at(static_cast<int>(c.x) + x, static_cast<int>(c.y) + y);
                ++all;
                hits += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200 ? 1 : 0;
            }
        }
        return all > 0 ? static_cast<double>(hits) / all : 0;
    }

private:
    eng::Trace trace_;
    eng::RecordingServices recording_;
    eng::Engine engine_;
};

struct LookCase {
    eng::LookKey key;
    eng::Shape shape;
    Vec2 size;
    bool ownPicture; // unlike its generic shape (the block's token is a plain disc)
};

// Every look the game registers, with the shape and size the scene gives it.
std::vector<LookCase> gameLooks() {
    namespace key = scene::looks;
    return {{key::kLocomotive, eng::Shape::RoundedBox, {0.99f, 0.77f}, true},
            {key::kWagon, eng::Shape::RoundedBox, {0.81f, 0.77f}, true},
            {key::kBlockToken, eng::Shape::Circle, {0.9f, 0.9f}, true},
            {key::kObstacle, eng::Shape::RoundedBox, {0.9f, 0.9f}, true},
            {key::kStation, eng::Shape::RoundedBox, {2.8f, 1.5f}, true},
            {key::kPerson, eng::Shape::Circle, {0.5f, 0.5f}, true},
            {key::kRider, eng::Shape::Circle, {0.5f, 0.5f}, true},
            {key::kConfetti, eng::Shape::Circle, {4, 4}, true}};
}

} // namespace

TEST(GameLooks, EachLookIsPaintedInItsColourWhereItStands) {
    for (const LookCase& c : gameLooks()) {
        SCOPED_TRACE(c.key.name());
        LookStage stage;
        stage.show(c.shape, c.size, c.key);
        const eng::sdl::Pixels px = stage.draw();
        EXPECT_GT(stage.colourShare(px, c.size), 0.15) << "too little of the look's colour where it stands";
        // and it is the painter's picture, not the generic shape
        LookStage plain;
        plain.show(c.shape, c.size, {});
        EXPECT_EQ(plain.draw().argb != px.argb, c.ownPicture);
    }
}

TEST(GameLooks, ALookWithoutAPainterIsItsGenericShape) {
    for (eng::Shape shape : {eng::Shape::Box, eng::Shape::RoundedBox, eng::Shape::Circle}) {
        SCOPED_TRACE(static_cast<int>(shape));
        LookStage unknown, plain;
        unknown.show(shape, {1, 0.8f}, eng::LookKey("NoSuchLook"));
        plain.show(shape, {1, 0.8f}, {});
        const eng::sdl::Pixels px = unknown.draw();
        EXPECT_EQ(px.argb, plain.draw().argb);
        EXPECT_GT(unknown.colourShare(px, {1, 0.8f}), 0.5);
    }
}

TEST(GameLooks, ConfettiMovesWhileShownAndALookThatStaysIsKeptAsOnePicture) {
    LookStage confetti;
    confetti.show(eng::Shape::Circle, {4, 4}, scene::looks::kConfetti);
    const eng::sdl::Pixels first = confetti.draw();
    EXPECT_NE(confetti.draw(0.3).argb, first.argb);
    EXPECT_EQ(confetti.renderer().spriteRenders(), 0);

    LookStage wagon;
    wagon.show(eng::Shape::RoundedBox, {0.81f, 0.77f}, scene::looks::kWagon);
    const eng::sdl::Pixels still = wagon.draw();
    EXPECT_EQ(wagon.draw(0.3).argb, still.argb);
    EXPECT_EQ(wagon.renderer().art().rasterised(), 1); // from its file, once
    EXPECT_EQ(wagon.renderer().spriteRenders(), 1);    // and kept in its colour as one picture
}

// ---------------------------------------------------------------- the interface's looks

namespace {

// A share of the pixels of `px` inside a box (output pixels, y downward) that are near `c`.
double shareNear(const eng::sdl::Pixels& px, int x0, int y0, int x1, int y1, eng::Color c) {
    int hits = 0, all = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = px.at(x, y);
            const int got[3] = {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                                static_cast<int>(p & 0xFF)};
            const float want[3] = {c.r, c.g, c.b};
            bool near = true;
            for (int k = 0; k < 3; ++k) {
                near = near && std::abs(got[k] - static_cast<int>(want[k] * 255)) <= 10;
            }
            hits += near ? 1 : 0;
            ++all;
        }
    }
    return static_cast<double>(hits) / all;
}

} // namespace

// The progress bar stands where its controller last placed its "Progress" clip: filled that far from
// the left in its colour, full on "Complete", and where it was on "Failed".
TEST(GameLooks, TheProgressBarIsFilledAsFarAsItsClipWasPlaced) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const eng::Color gold{1.0f, 0.78f, 0.25f, 1};
    eng::Trace trace;
    eng::RecordingServices recording(trace);
    eng::Engine engine(recording.services(), eng::Prefs(), eng::Resources());
    eng::Animator* clip = nullptr;
    engine.registerScene("Bar", [&](eng::Engine& e) {
        eng::GameObject& canvas = e.CreateObject("Canvas");
        canvas.addComponent<eng::Canvas>();
        eng::GameObject& bar = e.CreateObject("Bar", &canvas);
        auto& img = bar.addComponent<eng::Image>();
        img.rect = {{0, 0}, {800, 60}};
        img.color = gold;
        img.fillAmount = 0;
        img.look = scene::looks::kProgressBar;
        clip = &bar.addComponent<eng::Animator>();
    });
    engine.LoadScene("Bar");
    engine.frame(1.0 / 60);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::string error;
    auto text = eng::sdl::TextCache::open(renderer, eng::sdl::kDefaultFontFile, error);
    ASSERT_TRUE(text) << error;
    {
        eng::sdl::LookRegistry painters;
        app::looks::registerGameLooks(painters);
        eng::sdl::SceneRenderer scene(renderer, *text, std::move(painters), app::looks::animatorEffect);
        // the bar's left and right quarters, over its middle line (it spans x 140..940 at y 960)
        auto filled = [&](int from, int to) {
            scene.draw(engine, eng::sdl::View::fit(1080, 1920));
            SDL_RenderFlush(renderer);
            return shareNear(eng::sdl::readPixels(renderer), from, 955, to, 965, gold);
        };
        namespace anim = scene::anim;
        struct Case {
            eng::AnimKey state;
            float at;
            bool left, right;
        };
        for (const Case& c : {Case{{}, 0, false, false}, Case{anim::kProgress, 0.5f, true, false},
                              Case{anim::kProgress, 1, true, true}, Case{anim::kProgress, 0.3f, true, false},
                              Case{anim::kFailed, 0, true, false}, Case{anim::kComplete, 0, true, true}}) {
            SCOPED_TRACE(::testing::Message() << c.state << " " << c.at);
            if (c.state == anim::kProgress) {
                clip->Play(anim::kProgress, 0, c.at);
            } else if (!c.state.empty()) {
                clip->Play(c.state);
                engine.frame(1.0); // the state's own response is over: only its fill is left
            }
            EXPECT_EQ(filled(200, 340) > 0.3, c.left);
            EXPECT_EQ(filled(740, 880) > 0.3, c.right);
        }
    }
    text.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// With reduced motion a block about to move wears a still ring instead of its beat: none while its
// lifetime runs, then a white ring around the token that stays the same from frame to frame.
TEST(GameLooks, WithReducedMotionABlockAboutToMoveWearsAStillRing) {
    LookStage block;
    block.show(eng::Shape::Circle, {0.9f, 0.9f}, scene::looks::kBlockToken);
    eng::Animator& a = block.animate();
    Plinthar::CurrentOptions.reducedMotion = true;
    a.Play(scene::anim::kDespawn);
    // the ring lies between 0.62 and 0.74 of the token's size from its centre: well off the token
    const float inner = 0.9f * 0.64f, outer = 0.9f * 0.72f;
    EXPECT_LT(block.whiteInRing(block.draw(0.5), inner, outer), 0.02) << "no ring before the warning";
    const eng::sdl::Pixels warned = block.draw(1.5); // two seconds in: the last two of 3.3
    EXPECT_GT(block.whiteInRing(warned, inner, outer), 0.9);
    EXPECT_EQ(block.draw(0.3).argb, warned.argb) << "the ring and the block stand still";
    Plinthar::CurrentOptions = {};
}
