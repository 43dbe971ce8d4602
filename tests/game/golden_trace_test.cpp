// The bot's twenty-level game from a first run, seed 3, as one hash of its whole trace (every log
// line, sound, haptic pulse, analytics event and scene load, with its game time and frame). A change
// to the code's shape must leave it as it is; a change to a rule of the game changes it, and then the
// hash below is refreshed on purpose, with the change it comes from named in the commit.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/headless/headless.h"
#include "app/tools/bot.h"
#include "platform/trace.h"

namespace {

// FNV-1a, 64 bits: the same on every machine, unlike std::hash.
struct Fnv1a {
    uint64_t h = 14695981039346656037ull;
    void add(const std::string& s) {
        for (const char c : s) {
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
    }
};

constexpr uint64_t kHash = 15617358125182625453ull; // the game as it plays today

TEST(GoldenTrace, TheBotsTwentyLevelGameIsPlayedAsBefore) {
    app::GameConfig config; // preferences in memory: no folder's name in any line
    config.seed = 3;
    app::HeadlessGame game(config);
    Fnv1a hash;
    int64_t events = 0;
    game.runFrames(3); // the scene loads, wakes and starts
    app::Bot bot(game);
    int won = 0;
    for (int level = 0; level < 20; ++level) {
        won += bot.playLevel(240).outcome == app::LevelResult::Outcome::Won ? 1 : 0;
        // the bot reads the level's events as it plays: hashed and let go of between levels, as the
        // bot's own runs do
        for (const eng::TraceEvent& e : game.trace().events()) {
            hash.add(eng::Trace::toJsonLine(e));
            hash.add("\n");
            ++events;
        }
        game.trace().clear();
    }
    EXPECT_GE(won, 15);
    EXPECT_EQ(hash.h, kHash) << "the game played differently (" << events << " trace events, " << won
                             << " levels won); if a rule changed on purpose, refresh kHash";
}

} // namespace
