// The window face's pure parts: the letterbox, the sound cues, the animation responses and the
// queue that turns the window's pointer and keys into the game's frames.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/windowed.h"
#include "platform/sdl/effects.h"
#include "platform/sdl/geometry.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/synth.h"
#include "platform/sdl/view.h"

using eng::Vec2;
using eng::sdl::View;

TEST(View, LetterboxesTheReferenceScreenAndMapsBothWays) {
    struct Case {
        int w, h;
        float scale, offsetX, offsetY;
    };
    for (const Case& c : {Case{540, 960, 0.5f, 0, 0}, Case{1080, 1920, 1, 0, 0},
                          Case{1000, 960, 0.5f, 230, 0}, Case{540, 1200, 0.5f, 0, 120}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        View v = View::fit(c.w, c.h);
        EXPECT_FLOAT_EQ(v.scale, c.scale);
        EXPECT_FLOAT_EQ(v.offsetX, c.offsetX);
        EXPECT_FLOAT_EQ(v.offsetY, c.offsetY);
        // the game's y grows upward: its bottom-left corner is the output's lower-left corner of the picture
        Vec2 corner = v.toOutput({0, 0});
        EXPECT_FLOAT_EQ(corner.x, c.offsetX);
        EXPECT_FLOAT_EQ(corner.y, c.offsetY + 1920 * c.scale);
        for (Vec2 p : {Vec2{0, 0}, Vec2{540, 960}, Vec2{1080, 1920}, Vec2{123.5f, 1700}}) {
            Vec2 back = v.toGame(v.toOutput(p));
            EXPECT_NEAR(back.x, p.x, 1e-3);
            EXPECT_NEAR(back.y, p.y, 1e-3);
        }
    }
}

TEST(Synth, EveryCueIsItsOwnShortCleanSound) {
    constexpr int kRate = 44100;
    std::set<std::vector<float>> seen;
    for (std::string_view name : eng::sdl::knownCues()) {
        SCOPED_TRACE(std::string(name));
        std::vector<float> s = eng::sdl::synthesize(name, kRate);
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
    // a cue without a sound of its own gets the same neutral blip, different from every known cue
    std::vector<float> blip = eng::sdl::synthesize("no-such-cue", kRate);
    EXPECT_EQ(blip, eng::sdl::synthesize("another-unknown", kRate));
    EXPECT_EQ(seen.count(blip), 0u);
}

TEST(Sound, WithoutAnAudioDeviceTheGameRunsSilentWithOneLogLine) {
    struct Lines : eng::LogSink {
        std::vector<std::string> lines;
        void log(eng::LogLevel, std::string_view text) override { lines.emplace_back(text); }
    } log;
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before != nullptr ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        eng::sdl::SdlAudio audio(log, false);
        EXPECT_FALSE(audio.open());
        audio.playOneShot(eng::AudioClip{"crash"}, 1.0f); // plays nothing, and does not fail
        audio.setPaused(true);
        audio.setPaused(false);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (before != nullptr) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("No audio device, playing silent", 0), 0u) << log.lines[0];
}

TEST(Sound, ACuePlaysOnceAtTheVolumeTheGameAsksFor) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    struct Quiet : eng::LogSink {
        void log(eng::LogLevel, std::string_view) override {}
    } log;
    {
        eng::sdl::SdlAudio audio(log, false);
        ASSERT_TRUE(audio.open());
        audio.playOneShot(eng::AudioClip{"merge"}, 0.0f); // the game muted: nothing sounds
        EXPECT_EQ(Mix_Playing(-1), 0);
        audio.playOneShot(eng::AudioClip{"merge"}, 0.5f);
        audio.playOneShot(eng::AudioClip{"something-new"}, 1.0f); // a neutral blip
        ASSERT_EQ(Mix_Playing(-1), 2);
        std::vector<int> volumes;
        for (int ch = 0; ch < 24; ++ch) {
            if (Mix_Playing(ch) != 0) {
                volumes.push_back(Mix_Volume(ch, -1));
            }
        }
        EXPECT_EQ(volumes, (std::vector<int>{MIX_MAX_VOLUME / 2, MIX_MAX_VOLUME}));
        audio.setPaused(true); // the window went to the background: no new sound either
        audio.playOneShot(eng::AudioClip{"crash"}, 1.0f);
        EXPECT_EQ(Mix_Playing(-1), 2);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    struct Lines : eng::LogSink {
        std::vector<std::string> lines;
        void log(eng::LogLevel, std::string_view text) override { lines.emplace_back(text); }
    } muted;
    eng::sdl::SdlAudio silent(muted, true);
    EXPECT_FALSE(silent.open());
    EXPECT_EQ(muted.lines, (std::vector<std::string>{"Sound output muted (--mute)"}));
}

TEST(Effects, StatesRespondBrieflyAndThenLeaveTheObjectAsItIs) {
    using eng::sdl::stateEffect;
    struct Case {
        const char* state;
        double during;
        double after;
    };
    for (const Case& c : {Case{"Pickup", 0.15, 0.4}, Case{"Merge", 0.2, 0.5}, Case{"Rotate", 0.09, 0.3},
                          Case{"Crash", 0.1, 0.8}, Case{"Click", 0.1, 0.3}, Case{"Spawn", 0.1, 0.5},
                          Case{"Collect", 0.15, 0.4}, Case{"Complete", 0.2, 0.6}, Case{"Failed", 0.2, 0.6},
                          Case{"SomethingNew", 0.12, 0.3}}) {
        SCOPED_TRACE(c.state);
        EXPECT_FALSE(stateEffect(c.state, c.during).none());
        EXPECT_TRUE(stateEffect(c.state, c.after).none());
    }
    EXPECT_TRUE(stateEffect("Idle", 0.1).none());
    EXPECT_GT(stateEffect("Pickup", 0.15).scaleX, 1.2f);
    EXPECT_LT(stateEffect("Click", 0.1).scaleX, 0.9f);
    EXPECT_NE(stateEffect("Crash", 0.05).shake, Vec2{});
    EXPECT_GT(stateEffect("Merge", 0.01).flashAmount, 0.5f);
    // a block that despawns blinks, shrinks at the end and is gone once the state has run
    EXPECT_LT(stateEffect("Despawn", 1.0).alpha, 1.0f);
    EXPECT_LT(stateEffect("Despawn", 3.2).scaleX, 0.6f);
    EXPECT_EQ(stateEffect("Despawn", 3.4).alpha, 0.0f);
    // a closing screen fades out and stays faded until it is hidden
    EXPECT_NEAR(stateEffect("SettingsOutro", 0.25).alpha, 0.5f, 0.01f);
    EXPECT_EQ(stateEffect("RatingScreenOutro", 0.7).alpha, 0.0f);
}

TEST(Geometry, ConvexShapesAreCutIntoTrianglesThatCoverThemOnceWithASoftEdge) {
    // The inside is a strip of triangles: together they cover the shape exactly once (no gap, no
    // overlap), for any number of corners; outside it lies a fringe that fades to transparent.
    for (int n : {3, 4, 5, 9, 24, 48}) {
        SCOPED_TRACE(n);
        std::vector<Vec2> pts;
        for (int i = 0; i < n; ++i) {
            float a = 2 * eng::kPi * static_cast<float>(i) / static_cast<float>(n);
            pts.push_back({std::cos(a), std::sin(a)});
        }
        eng::sdl::Batch b; // no renderer: it only collects the triangles
        eng::sdl::Affine map;
        map.origin = {200, 200};
        map.u = {100, 0};
        map.v = {0, -100};
        b.convex(pts.data(), n, map, {1, 0, 0, 1});
        ASSERT_EQ(b.vertices().size(), 2u * static_cast<size_t>(n));
        const auto& v = b.vertices();
        const auto& idx = b.indices();
        const size_t inner = 3u * static_cast<size_t>(n - 2);
        ASSERT_EQ(idx.size(), inner + 6u * static_cast<size_t>(n));
        double covered = 0;
        for (size_t t = 0; t < inner; t += 3) {
            for (int k = 0; k < 3; ++k) {
                EXPECT_LT(idx[t + k], n) << "an inside triangle uses a fringe point";
            }
            const SDL_FPoint a = v[idx[t]].position, b2 = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
            double area = std::fabs((b2.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b2.y - a.y)) / 2;
            EXPECT_GT(area, 0.0);
            covered += area;
        }
        double polygon = 0;
        for (int i = 0; i < n; ++i) {
            const SDL_FPoint a = v[i].position, c = v[(i + 1) % n].position;
            polygon += (a.x * c.y - c.x * a.y) / 2;
        }
        EXPECT_NEAR(covered, std::fabs(polygon), 1e-3 * std::fabs(polygon));
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(v[i].color.a, 255);
            EXPECT_EQ(v[n + i].color.a, 0);
            // the fringe lies outside the outline: a pixel beyond its edges, a little more at sharp corners
            Vec2 in{v[i].position.x - 200, v[i].position.y - 200},
                out{v[n + i].position.x - 200, v[n + i].position.y - 200};
            EXPECT_GT(out.length() - in.length(), 0.9f);
            EXPECT_LT(out.length() - in.length(), 3.0f);
        }
    }
    eng::sdl::Batch b;
    b.box({1, 1}, {}, {1, 0, 0, 0}); // invisible: nothing added
    EXPECT_TRUE(b.empty());
}

TEST(Geometry, ASeeThroughPanelCoversEveryPixelOnce) {
    // Large upright panels are filled as rectangles and corner pieces; where they meet, a pixel
    // drawn twice would show as a dark seam through a see-through panel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 400, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(r, nullptr);
    struct Case {
        Vec2 size;
        float radius;
        Vec2 centre;
    };
    for (const Case& c : {Case{{260, 55}, 27.5f, {200, 100}}, Case{{300, 120}, 24, {200.5f, 99.5f}},
                          Case{{201, 101}, 50, {190.3f, 100.7f}}, Case{{360, 150}, 0, {200, 100}}}) {
        SCOPED_TRACE(std::to_string(c.size.x) + "x" + std::to_string(c.size.y));
        SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
        SDL_RenderClear(r);
        eng::sdl::Batch b(r);
        eng::sdl::Affine map;
        map.origin = c.centre;
        map.v = {0, -1};
        b.roundedBox(c.size, c.radius, map, {0, 0, 0, 0.5f});
        b.flush();
        SDL_RenderFlush(r);
        // every pixel of the panel well inside its outline has the same shade
        const auto* px = static_cast<const uint32_t*>(surface->pixels);
        const uint32_t inside = px[static_cast<int>(c.centre.y) * 400 + static_cast<int>(c.centre.x)];
        const Vec2 half = c.size * 0.5f;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 400; ++x) {
                // how far the pixel's centre lies inside the rounded outline
                float qx = std::fabs(static_cast<float>(x) + 0.5f - c.centre.x) - (half.x - c.radius);
                float qy = std::fabs(static_cast<float>(y) + 0.5f - c.centre.y) - (half.y - c.radius);
                float outside =
                    Vec2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.length() + std::min(std::max(qx, qy), 0.0f);
                if (outside - c.radius < -3) {
                    // a pixel drawn twice is about a quarter darker; rounding moves a shade by a step or two
                    const int shade = static_cast<int>(px[y * 400 + x] & 0xFF);
                    ASSERT_NEAR(shade, static_cast<int>(inside & 0xFF), 3) << "at " << x << "," << y;
                }
            }
        }
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

// ---------------------------------------------------------------- the input queue

namespace {
struct Seen {
    bool down, held, up;
    Vec2 at;
};
Seen seen(const eng::InputFrame& f) {
    return {f.pointer.down, f.pointer.held, f.pointer.up, f.pointer.position};
}
void expectFrame(const eng::InputFrame& f, Seen want) {
    Seen s = seen(f);
    EXPECT_EQ(s.down, want.down);
    EXPECT_EQ(s.held, want.held);
    EXPECT_EQ(s.up, want.up);
    EXPECT_EQ(s.at, want.at);
}
} // namespace

TEST(InputQueue, AFlickWithinOneFrameStillReachesTheGameAsPressDragRelease) {
    app::InputQueue q;
    q.press({100, 100});
    q.move({100, 150});
    q.move({100, 300});
    q.release({100, 300});
    expectFrame(q.next(), {true, true, false, {100, 100}});
    expectFrame(q.next(), {false, true, false, {100, 300}});
    expectFrame(q.next(), {false, false, true, {100, 300}});
    expectFrame(q.next(), {false, false, false, {100, 300}});
}

TEST(InputQueue, ATapIsAPressAndARelease) {
    app::InputQueue q;
    q.press({10, 20});
    q.release({10, 20});
    q.press({30, 40});
    expectFrame(q.next(), {true, true, false, {10, 20}});
    expectFrame(q.next(), {false, false, true, {10, 20}});
    expectFrame(q.next(), {true, true, false, {30, 40}});
}

TEST(InputQueue, AKeySwipesFromWhereItIsToldButNotDuringADrag) {
    app::InputQueue q;
    q.swipe(app::Steer::Left, {540, 960});
    q.key("Left");
    eng::InputFrame f = q.next();
    expectFrame(f, {true, true, false, {540, 960}});
    ASSERT_EQ(f.keysPressed.size(), 1u);
    EXPECT_EQ(f.keysPressed[0], "Left");
    expectFrame(q.next(), {false, true, false, {540 - app::InputQueue::kKeySwipePixels, 960}});
    expectFrame(q.next(), {false, false, true, {540 - app::InputQueue::kKeySwipePixels, 960}});

    q.press({200, 200});
    q.swipe(app::Steer::Up, {540, 960}); // the player is dragging: the key does not swipe
    expectFrame(q.next(), {true, true, false, {200, 200}});
    expectFrame(q.next(), {false, true, false, {200, 200}});
    EXPECT_TRUE(q.empty());
}

TEST(InputQueue, ALostPointerDropsWhatTheGameHasNotSeenAndLetsGoOfWhatItHas) {
    app::InputQueue q;
    q.press({10, 20});
    q.move({10, 90});
    expectFrame(q.next(), {true, true, false, {10, 20}}); // the game has seen the press, not the move
    q.move({10, 200});
    q.cancel();
    EXPECT_FALSE(q.held());
    expectFrame(q.next(), {false, false, true, {10, 20}});
    EXPECT_TRUE(q.empty());

    q.press({30, 40});
    q.cancel(); // a press the game never saw: nothing of it reaches the game
    expectFrame(q.next(), {false, false, false, {10, 20}});
    EXPECT_TRUE(q.empty());
}
