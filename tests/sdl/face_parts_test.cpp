// The window face's own parts: the letterbox, the sound output, the log file, the filled shapes and
// the queue that turns the window's pointer and keys into the game's frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/window/input_queue.h"
#include "app/window/windowed.h"
#include "platform/keys.h"
#include "platform/sdl/geometry.h"
#include "platform/sdl/log_file.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/synth.h"
#include "platform/sdl/view.h"

using eng::Vec2;
using eng::sdl::View;

namespace {
// A log the sound tests do not read.
struct QuietLog : eng::LogSink {
    void log(eng::LogLevel, std::string_view) override {}
};
} // namespace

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
    QuietLog log;
    {
        eng::sdl::SdlAudio audio(log, false);
        ASSERT_TRUE(audio.open());
        // a clip with a recipe plays its own sound; one without, the neutral blip
        const eng::sdl::Recipe chirp{{eng::sdl::Wave::Sine, 0, 0.3, 400, 800, 0.5, 0.002, 4}};
        audio.addSound("merge", chirp);
        EXPECT_TRUE(audio.hasSound("merge"));
        EXPECT_FALSE(audio.hasSound("something-new"));
        audio.playOneShot(eng::AudioClip{"merge"}, 0.0f); // the game muted: nothing sounds
        EXPECT_EQ(Mix_Playing(-1), 0);
        audio.playOneShot(eng::AudioClip{"merge"}, 0.5f);
        audio.playOneShot(eng::AudioClip{"something-new"}, 1.0f);
        ASSERT_EQ(Mix_Playing(-1), 2);
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        auto bytesOf = [&](const eng::sdl::Recipe& r) {
            return static_cast<Uint32>(eng::sdl::synthesize(r, frequency, 0).size() *
                                       static_cast<size_t>(channels) * sizeof(int16_t));
        };
        std::vector<int> volumes;
        std::vector<Uint32> lengths;
        for (int ch = 0; ch < 24; ++ch) {
            if (Mix_Playing(ch) != 0) {
                volumes.push_back(Mix_Volume(ch, -1));
                lengths.push_back(Mix_GetChunk(ch)->alen);
            }
        }
        EXPECT_EQ(volumes, (std::vector<int>{MIX_MAX_VOLUME / 2, MIX_MAX_VOLUME}));
        EXPECT_EQ(lengths, (std::vector<Uint32>{bytesOf(chirp), bytesOf(eng::sdl::blipRecipe())}));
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

TEST(Sound, CuesMadeOnTheSynthesisThreadPlayTheirOwnSamplesAndAReplacementWins) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QuietLog log;
    {
        eng::sdl::SdlAudio audio(log, false);
        ASSERT_TRUE(audio.open());
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        // what the cue's first channel should hold: the samples made here, in 16 bits
        auto firstChannel = [&](std::string_view name, const eng::sdl::Recipe& r) {
            std::vector<int16_t> out;
            for (float v : eng::sdl::synthesize(r, frequency, eng::sdl::noiseSeedOf(name))) {
                out.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32000.0f)));
            }
            return out;
        };
        auto played = [&](int ch) {
            const Mix_Chunk* c = Mix_GetChunk(ch);
            const auto* s = reinterpret_cast<const int16_t*>(c->abuf);
            std::vector<int16_t> out;
            for (size_t i = 0; i < c->alen / sizeof(int16_t); i += static_cast<size_t>(channels)) {
                out.push_back(s[i]);
            }
            return out;
        };
        const eng::sdl::Recipe noise{{eng::sdl::Wave::Noise, 0, 0.2, 0, 0, 0.5, 0.001, 7}};
        const eng::sdl::Recipe chirp{{eng::sdl::Wave::Sine, 0, 0.3, 400, 800, 0.5, 0.002, 4}};
        const eng::sdl::Recipe low{{eng::sdl::Wave::Triangle, 0, 0.1, 200, 200, 0.5, 0.002, 4}};
        audio.addSound("crash", noise);
        audio.addSound("merge", chirp);
        audio.prepareSounds();
        EXPECT_TRUE(audio.hasSound("crash")); // known at once, while their samples are being made
        audio.playOneShot(eng::AudioClip{"crash"}, 1.0f);
        audio.playOneShot(eng::AudioClip{"merge"}, 1.0f);
        ASSERT_EQ(Mix_Playing(-1), 2);
        EXPECT_EQ(played(0), firstChannel("crash", noise));
        EXPECT_EQ(played(1), firstChannel("merge", chirp));
        // added after the thread has run: made when it is next played, in place of the old one
        audio.addSound("merge", low);
        EXPECT_EQ(Mix_Playing(1), 1) << "the old samples still play until the new ones are made";
        audio.playOneShot(eng::AudioClip{"merge"}, 1.0f);
        // a sound added and never prepared is made at its first play
        audio.addSound("coin", noise);
        audio.playOneShot(eng::AudioClip{"coin"}, 1.0f);
        std::vector<std::vector<int16_t>> playing;
        for (int ch = 0; ch < 24; ++ch) {
            if (Mix_Playing(ch) != 0) {
                playing.push_back(played(ch));
            }
        }
        EXPECT_EQ(playing,
                  (std::vector<std::vector<int16_t>>{firstChannel("crash", noise), firstChannel("merge", low),
                                                     firstChannel("coin", noise)}));
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The effects' gain is the mixer's master volume: it scales what already plays and what comes, and
// leaves each cue's own volume as the game asked for it. A new output starts at full gain.
TEST(Sound, TheEffectsGainIsTheMixersMasterVolume) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QuietLog log;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        eng::sdl::SdlAudio audio(log, false);
        ASSERT_TRUE(audio.open());
        EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
        audio.playOneShot(eng::AudioClip{"crash"}, 0.5f);
        audio.setEffectsGain(0.3f);
        EXPECT_EQ(Mix_MasterVolume(-1), 38); // 0.3 of 128, rounded
        audio.playOneShot(eng::AudioClip{"crash"}, 1.0f);
        std::vector<int> volumes;
        for (int ch = 0; ch < 24; ++ch) {
            if (Mix_Playing(ch) != 0) {
                volumes.push_back(Mix_Volume(ch, -1));
            }
        }
        EXPECT_EQ(volumes, (std::vector<int>{MIX_MAX_VOLUME / 2, MIX_MAX_VOLUME}));
        audio.setEffectsGain(0);
        EXPECT_EQ(Mix_MasterVolume(-1), 0);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

// A fresh folder for the test's log files, removed afterwards.
class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // one folder a test and a process: other checkouts on the machine run the same tests at once
        dir_ = std::filesystem::temp_directory_path() / "plinthar-log-file-tests" /
               (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "." +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::vector<std::string> lines() const {
        std::ifstream in(eng::sdl::LogFile::pathOf(dir_, 0));
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) {
            out.push_back(line);
        }
        return out;
    }
    std::filesystem::path dir_;
};

} // namespace

TEST_F(LogFileTest, KeepsInfoAndAboveAndMarksWarningsAndErrors) {
    {
        eng::sdl::LogFile log(dir_);
        log.write(eng::LogLevel::Debug, "{\"levelsData\": []}");
        log.write(eng::LogLevel::Info, "GO Up");
        log.write(eng::LogLevel::Warning, "Switch setting out of range: 7");
        log.write(eng::LogLevel::Error, "something broke");
    }
    std::vector<std::string> got = lines();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].rfind("---- ", 0), 0u) << got[0]; // the run's start
    EXPECT_EQ(std::vector<std::string>(got.begin() + 1, got.end()),
              (std::vector<std::string>{"GO Up", "warning: Switch setting out of range: 7",
                                        "error: something broke"}));
}

TEST_F(LogFileTest, PastItsCapOneLineSaysTheLogWasCutShortAndNothingMoreIsWritten) {
    constexpr std::uintmax_t kCap = 300;
    auto numbered = [](int i) { // 30 bytes with its newline
        return std::string("a line of the game, number ") + (i < 10 ? "0" : "") + std::to_string(i);
    };
    {
        eng::sdl::LogFile log(dir_, kCap);
        for (int i = 0; i < 40; ++i) {
            log.write(eng::LogLevel::Info, numbered(i));
        }
        EXPECT_FALSE(log.isOpen());
        log.write(eng::LogLevel::Error, "after the cap"); // goes nowhere
    }
    std::vector<std::string> got = lines();
    ASSERT_GE(got.size(), 3u);
    std::uintmax_t before = 0; // the bytes ahead of the last line
    for (size_t i = 0; i + 1 < got.size(); ++i) {
        before += got[i].size() + 1;
    }
    EXPECT_LE(before, kCap);
    EXPECT_GT(before + numbered(0).size() + 1, kCap) << "the file stopped before it had to";
    // after the run's start, every line up to the cap, in order, none left out
    for (size_t i = 1; i + 1 < got.size(); ++i) {
        EXPECT_EQ(got[i], numbered(static_cast<int>(i) - 1));
    }
    EXPECT_NE(got.back().find("cut short"), std::string::npos) << got.back();
    EXPECT_NE(got.back().find("300 bytes"), std::string::npos) << got.back();

    // the cap is a file's: the next run writes again
    eng::sdl::LogFile next(dir_, kCap);
    next.write(eng::LogLevel::Info, "GO Up");
    EXPECT_EQ(lines().back(), "GO Up");
}

TEST_F(LogFileTest, TheEventsAreAFileARunKeptAndCappedAsTheLogIs) {
    constexpr std::uintmax_t kCap = 100;
    const std::string cut = "{\"kind\":\"cut\"}\n";
    auto events = [&](int back) {
        std::ifstream in(eng::sdl::RunFile::pathOf(dir_, eng::sdl::kEventsFile, back));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    for (int run = 1; run <= eng::sdl::RunFile::kRunsKept + 1; ++run) {
        eng::sdl::RunFile file(dir_, eng::sdl::kEventsFile, cut, kCap);
        ASSERT_TRUE(file.isOpen()) << file.problem();
        for (int i = 0; i < 20; ++i) {
            file.put("{\"run\":" + std::to_string(run) + "}\n"); // 10 bytes
        }
        EXPECT_FALSE(file.isOpen()) << "past its cap";
    }
    std::string tenLines;
    for (int i = 0; i < 10; ++i) {
        tenLines += "{\"run\":6}\n";
    }
    EXPECT_EQ(events(0), tenLines + cut) << "every line up to the cap, then the one that says so";
    EXPECT_EQ(events(1).substr(0, 10), "{\"run\":5}\n");
    EXPECT_EQ(events(4).substr(0, 10), "{\"run\":2}\n");
    EXPECT_FALSE(std::filesystem::exists(eng::sdl::RunFile::pathOf(dir_, eng::sdl::kEventsFile, 5)))
        << "the first run's went";
}

TEST_F(LogFileTest, AFileThatCannotBeMadeSaysWhyAndTakesNoLines) {
    // folders that hold something at every name: none can go or move along over another
    for (int back = 0; back < eng::sdl::RunFile::kRunsKept; ++back) {
        std::filesystem::create_directories(eng::sdl::RunFile::pathOf(dir_, "events.jsonl", back) / "a");
    }
    eng::sdl::RunFile file(dir_, "events.jsonl", "cut\n");
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.problem(),
              "cannot write " + (dir_ / "events.jsonl").string() + ": it is a folder, not a file");
    file.put("{}\n"); // goes nowhere
    EXPECT_TRUE(std::filesystem::exists(dir_ / "events.jsonl" / "a"));
}

TEST(Geometry, ConvexShapesAreCutIntoTrianglesThatCoverThemOnceWithASoftEdge) {
    // The inside is a strip of triangles: together they cover the shape exactly once (no gap, no
    // overlap), for any number of corners; outside it lies a fringe that fades to transparent.
    for (int n : {3, 4, 5, 9, 24, 48}) {
        SCOPED_TRACE(n);
        std::vector<Vec2> pts;
        for (int i = 0; i < n; ++i) {
            float a = 2 * eng::kPi * static_cast<float>(i) / static_cast<float>(n);
            pts.emplace_back(std::cos(a), std::sin(a));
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
        const auto vertex = [&](int k) -> const SDL_Vertex& {
            return v[static_cast<size_t>(k)];
        };
        const size_t inner = 3u * static_cast<size_t>(n - 2);
        ASSERT_EQ(idx.size(), inner + 6u * static_cast<size_t>(n));
        double covered = 0;
        for (size_t t = 0; t < inner; t += 3) {
            for (int k = 0; k < 3; ++k) {
                EXPECT_LT(idx[t + static_cast<size_t>(k)], n) << "an inside triangle uses a fringe point";
            }
            const SDL_FPoint a = vertex(idx[t]).position, b2 = vertex(idx[t + 1]).position,
                             c = vertex(idx[t + 2]).position;
            double area = std::fabs((b2.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b2.y - a.y)) / 2;
            EXPECT_GT(area, 0.0);
            covered += area;
        }
        double polygon = 0;
        for (int i = 0; i < n; ++i) {
            const SDL_FPoint a = vertex(i).position, c = vertex((i + 1) % n).position;
            polygon += (a.x * c.y - c.x * a.y) / 2;
        }
        EXPECT_NEAR(covered, std::fabs(polygon), 1e-3 * std::fabs(polygon));
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(vertex(i).color.a, 255);
            EXPECT_EQ(vertex(n + i).color.a, 0);
            // the fringe lies outside the outline: a pixel beyond its edges, a little more at sharp corners
            Vec2 in{vertex(i).position.x - 200, vertex(i).position.y - 200},
                out{vertex(n + i).position.x - 200, vertex(n + i).position.y - 200};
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

// The engine's key table is SDL's: every name is the one the window sends for its code, and the code
// is the one SDL gives that name, so a stored binding means the same key in every face.
TEST(KeyTable, EveryKeyIsNamedAndNumberedAsSdlDoes) {
    std::set<int32_t> codes;
    for (const eng::keys::Key& k : eng::keys::table()) {
        const std::string name(k.name);
        EXPECT_EQ(SDL_GetKeyFromName(name.c_str()), k.code) << name;
        EXPECT_EQ(SDL_GetKeyName(k.code), name) << k.code;
        EXPECT_TRUE(codes.insert(k.code).second) << name << " twice";
        EXPECT_EQ(eng::keys::codeOf(name), k.code);
        EXPECT_EQ(eng::keys::nameOf(k.code), name);
    }
    EXPECT_EQ(eng::keys::codeOf("PadUp"), 0) << "controller buttons are no keys";
    EXPECT_EQ(eng::keys::nameOf(0), "");
}

// A steering key is the game's to read: the queue passes it on by name in the next frame and never
// makes a swipe of it, during a drag neither.
TEST(InputQueue, AKeyGoesOnByNameAndLeavesThePointerAlone) {
    app::InputQueue q;
    q.key("Left");
    eng::InputFrame f = q.next();
    expectFrame(f, {false, false, false, {0, 0}});
    EXPECT_EQ(f.keysPressed, (std::vector<std::string>{"Left"}));
    EXPECT_TRUE(q.empty());

    q.press({200, 200});
    q.key("PadUp");
    f = q.next();
    expectFrame(f, {true, true, false, {200, 200}});
    EXPECT_EQ(f.keysPressed, (std::vector<std::string>{"PadUp"}));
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
