// The autoplay bot killed with SIGKILL at random moments of its games, again and again on one data
// folder: in play, in the frame of a win, while the coins fly and the train drives to the station.
// After every kill the folder holds the progress before a win or after it, never a mix: the coins and
// the streak were raised exactly when the level was, and no level is paid twice.

#include <nlohmann/json.hpp>

#include <random>

#include "program.h"

namespace {

namespace fs = std::filesystem;

// What a folder's preference file says of the progress.
struct Progress {
    int64_t level = 1, streak = 1, coins = 0, total = 0, lostLevel = 0;

    static Progress read(const fs::path& file) {
        const auto j = nlohmann::json::parse(program::readFile(file), nullptr, false);
        EXPECT_TRUE(j.is_object()) << "a broken file: " << program::readFile(file);
        Progress p;
        if (!j.is_object()) {
            return p;
        }
        const auto get = [&](const char* key, int64_t fallback) {
            return j.contains(key) ? j[key].get<int64_t>() : fallback;
        };
        p.level = get("LEVEL", 1);
        p.streak = get("STREAK", 1);
        p.coins = get("COINS", 0);
        p.total = get("COINSTOTAL", 0);
        p.lostLevel = get("LOSTLEVEL", 0);
        return p;
    }
};

// What `wins` wins in a row from `from` pay: five coins times the streak for each, twice that when
// the level was not lost first (only the first of them can have been).
int64_t payoutOf(const Progress& from, int64_t wins) {
    int64_t paid = 0;
    for (int64_t w = 0; w < wins; ++w) {
        const bool perfect = w > 0 || from.lostLevel != from.level;
        paid += int64_t{5} * (perfect ? 2 : 1) * (from.streak + w);
    }
    return paid;
}

class WinKills : public program::ProgramTest {};

TEST_F(WinKills, AKilledGameKeepsEachWinWholeAndNeverPaysOneTwice) {
    const fs::path data = dir / "data";
    std::mt19937 random(7); // the same kill moments on every run of the test
    // Kills go on until enough of them came after new wins, bounded in count and time. A slow machine
    // (or a sanitizer build) plays fewer levels before each kill: the window for the kill grows while
    // kills find no new win, and shrinks again when they do.
    constexpr int kMostKills = 400, kWinsWanted = 40;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    Progress last;
    int kills = 0, progressed = 0, exact = 0;
    uint32_t scale = 1;
    for (int i = 0; i < kMostKills && progressed < kWinsWanted && std::chrono::steady_clock::now() < deadline;
         ++i, ++kills) {
        SCOPED_TRACE("kill " + std::to_string(i));
        {
            program::Game game(
                {"bot", "--levels", "1000", "--seed", std::to_string(i % 5 + 1), "--data-dir", data.string()},
                dir / "stderr.txt");
            // from its start-up to a few levels in: a level takes a few milliseconds of the bot's play
            std::this_thread::sleep_for(std::chrono::microseconds(scale * (2'000 + random() % 40'000)));
            game.kill();
            const program::Ended e = game.wait(10);
            ASSERT_EQ(e.signal, SIGKILL) << "the bot ended by itself: " << e.err;
        }
        if (!fs::exists(data / "prefs.json")) {
            scale = std::min(32u, scale * 2);
            continue; // killed before its first write
        }
        const Progress now = Progress::read(data / "prefs.json");
        ASSERT_EQ(now.total - last.total, now.coins - last.coins) << "coins spent or earned apart";
        const int64_t wins = now.level - last.level;
        scale = wins > 0 ? std::max(1u, scale / 2) : std::min(32u, scale * 2);
        ASSERT_GE(wins, 0) << "a level lost from the file";
        if (wins == 0) {
            EXPECT_EQ(now.coins, last.coins) << "coins paid without the level that earned them";
            EXPECT_TRUE(now.streak == last.streak || now.streak == 1) << "a streak raised without its level";
        } else {
            ++progressed;
            EXPECT_GT(now.coins, last.coins) << "a level stored without its coins";
            if (now.streak == last.streak + wins) { // no loss since the last look: the payout is exact
                ++exact;
                // on top, a coin for each rider on board at the win: one to four waiting riders a level
                const int64_t riderCoins = now.coins - last.coins - payoutOf(last, wins);
                EXPECT_GE(riderCoins, 0);
                EXPECT_LE(riderCoins, 4 * wins);
                EXPECT_EQ(now.lostLevel, 0);
            }
        }
        last = now;
    }
    std::printf("%d kills: %d found new wins, %d of them checked coin for coin\n", kills, progressed, exact);
    EXPECT_GE(progressed, kWinsWanted / 4) << "too few kills came after a win";
    EXPECT_GT(exact, 0);
}

} // namespace
