/*
 * Plays the whole catalogue with the bot in forked child processes, then prints one table row per
 * record, a summary and an exit code. The parent loads the catalogue, lists the faults of its
 * records and lays out one game per record and seed. Each child plays its game in a data folder of
 * its own and sends the result back as a line of text through a pipe. The writer and the reader of
 * that line are a pair and have to change together. Results are stored by a game's place in the
 * list, so the report does not depend on which child finishes first.
 */
#include "app/tools/level_check.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "app/headless/headless.h"
#include "app/tools/bot.h"
#include "game/flow/LevelsData.h"
#include "platform/data_folder.h"
#include "platform/files.h"
#include "platform/prefs.h"
#include "platform/resources.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// How one game of a record went.
struct Game {
    int record = 0;
    int seed = 0;
    bool played = false; // the game's process gave its result
    bool won = false;
    double seconds = 0; // game seconds to the win, or all it played
    // Slot 0 is counted while playing but is neither sent to the parent nor reported; the report
    // uses slots 1 to 3.
    int losses[4] = {}; // by LevelResult::Loss
    std::string unsaved =
        {}; // why the game's data folder did not take its progress, which makes it no result
};

// Plays record `record` from a data folder that stores it as the level to play, lost levels again,
// until the win or the end of the budget.
Game play(const CheckOptions& o, const fs::path& dir, int record, int seed, double budget) {
    Game g{record, seed};
    // a folder that does not hold the record as the level to play would have the bot play another
    const eng::DataFolder folder(dir); // held while the game plays
    g.unsaved = folder.problem();
    if (g.unsaved.empty()) {
        // LEVEL counts from 1 and LEVELINDEX from 0, so record 0 is stored as level 1, the same
        // pair the report prints as record and level.
        g.unsaved = eng::writeFileAtomically(
            dir / "prefs.json", eng::Prefs::toJson({{"LEVEL", record + 1}, {"LEVELINDEX", record}}));
    }
    if (!g.unsaved.empty()) {
        // Returning here leaves `played` false; the reason alone goes back to the parent.
        return g;
    }
    GameConfig config;
    config.dataDir = dir;
    config.resources = o.resources;
    config.seed = static_cast<uint64_t>(seed);
    HeadlessGame game(config);
    Bot player(game);
    for (;;) {
        // One game runs through all the attempts, so its clock keeps counting across lost levels
        // and each attempt gets what is left: with a budget of 60 and the clock at 25 after a
        // loss, the next one gets 35.
        const LevelResult r = player.playLevel(budget - game.engine().time().time);
        g.losses[static_cast<int>(r.loss)]++;
        if (r.outcome != LevelResult::Outcome::Lost) {
            g.won = r.outcome == LevelResult::Outcome::Won;
            break;
        }
    }
    g.seconds = game.engine().time().time;
    // Asked after the last level, so a write error discards even a won game: the result line then
    // carries the reason and no figures.
    g.unsaved = game.engine().prefs().writeError();
    g.played = g.unsaved.empty();
    return g;
}

constexpr std::string_view kUnsaved = "unsaved ";

// A win at 41.5 s after one loss of kind 2 becomes "1 41.5 0 1 0". A line of figures starts with a
// digit, so it cannot be mistaken for one that starts with the unsaved prefix.
std::string toLine(const Game& g) {
    if (!g.unsaved.empty()) {
        return std::string(kUnsaved) + g.unsaved + "\n";
    }
    return fmt::format("{} {} {} {} {}\n", g.won ? 1 : 0, g.seconds, g.losses[1], g.losses[2], g.losses[3]);
}

// Takes the reason whole, spaces included, and without its final newline; `played` stays false for
// it. On false, some fields of `g` may already be filled, so the caller must not use them.
bool fromLine(const std::string& text, Game& g) {
    if (text.starts_with(kUnsaved) && text.ends_with('\n')) {
        g.unsaved = text.substr(kUnsaved.size(), text.size() - kUnsaved.size() - 1);
        return true;
    }
    std::istringstream in(text);
    int won = 0;
    if (!(in >> won >> g.seconds >> g.losses[1] >> g.losses[2] >> g.losses[3])) {
        return false;
    }
    g.won = won == 1;
    g.played = true;
    return true;
}

// Needs at least one value, which callers check first. It sorts its own copy; an even count gives
// the mean of the middle two, so 10, 20, 40, 50 gives 30.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

// A target of 2048 is 2 to the 11th, ten doublings above 2, so it gets 60 + 20 * 10 = 260 seconds.
// Targets below 2 are raised to 2, which keeps the budget from falling under 60.
double budgetFor(int32_t target) {
    const double doublings = std::log2(std::max(2, target)) - 1;
    return 60 + 20 * doublings;
}

int runLevelCheck(const CheckOptions& o, std::ostream& out, std::ostream& err) {
    const eng::Resources resources = o.resources ? eng::Resources(*o.resources) : eng::Resources();
    const eng::FileText catalogue = resources.Load(kLevelsDataPath);
    if (!catalogue.read()) {
        err << "plinthar-rails: cannot read the level catalogue " << catalogue.file.string() << ": "
            << catalogue.problem << "\n";
        return 2;
    }
    std::vector<std::string> problems;
    const LevelsData data = LevelsData::FromJson(catalogue.text, problems);
    if (data.levelsData.empty()) {
        err << "plinthar-rails: the level catalogue " << catalogue.file.string() << " holds no records"
            << (problems.empty() ? "" : ": " + problems.front()) << "\n";
        return 2;
    }
    // the values as the game plays them; a record with a fault is named first, one line a field
    const std::vector<LevelData>& records = data.levelsData;
    std::vector<int> faulty;
    for (size_t r = 0; r < records.size(); ++r) {
        for (const std::string& p : records[r].problems) {
            if (faulty.empty()) {
                out << "faults in the catalogue (the level plays each field's default in its place):\n";
            }
            // Records are visited in ascending order, so comparing with the last entry is enough
            // to list a record with several faults once.
            if (faulty.empty() || faulty.back() != static_cast<int>(r)) {
                faulty.push_back(static_cast<int>(r));
            }
            out << "  record " << r << ": " << p << "\n";
        }
    }

    // The core count may be reported as 0 when it is unknown; at least one job is needed for the
    // loop below to start anything.
    const int jobs =
        o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The process id keeps two checkers running at the same time out of each other's folders.
    const fs::path work = fs::temp_directory_path() / ("plinthar-check-levels." + std::to_string(::getpid()));
    std::vector<Game> games;
    for (int r = 0; r < static_cast<int>(records.size()); ++r) {
        for (int s = 1; s <= o.seeds; ++s) {
            games.push_back({r, s});
        }
    }

    // one process a game: it plays and writes its result as a line to its pipe
    struct Running {
        size_t game;
        int fd;
    };
    std::map<pid_t, Running> running;
    size_t next = 0;
    // A fork copies whatever is still buffered into the child, so both streams are emptied first.
    out.flush();
    err.flush();
    // Each pass fills the free job slots, then waits for one child to end, until no game is left
    // to start or collect.
    while (next < games.size() || !running.empty()) {
        while (next < games.size() && static_cast<int>(running.size()) < jobs) {
            Game& g = games[next];
            int fds[2];
            if (::pipe(fds) != 0) {
                err << "plinthar-rails: cannot start a game: " << std::strerror(errno) << "\n";
                return 1;
            }
            const pid_t pid = ::fork();
            if (pid < 0) {
                err << "plinthar-rails: cannot start a game: " << std::strerror(errno) << "\n";
                return 1;
            }
            if (pid == 0) {
                ::close(fds[0]);
                const fs::path dir = work / fmt::format("record-{}.seed-{}", g.record, g.seed);
                const std::string line =
                    toLine(play(o, dir, g.record, g.seed,
                                budgetFor(records[static_cast<size_t>(g.record)].values.levelTarget)));
                const bool written =
                    ::write(fds[1], line.data(), line.size()) == static_cast<ssize_t>(line.size());
                ::_exit(written ? 0 : 1); // nothing of the checker's own is flushed or freed twice
            }
            ::close(fds[1]);
            // The parent's copy of the write end is closed before the next fork, so no later child
            // inherits it and the read below reaches end of file once this child is gone.
            running[pid] = {next++, fds[0]};
        }
        int status = 0;
        // The pipe is read after its child has ended, so a result line must fit in the pipe's
        // buffer; a longer one would leave the child blocked in its write and the parent waiting
        // here.
        const pid_t done = ::waitpid(-1, &status, 0);
        auto it = running.find(done);
        // A return that matches no started game, such as -1 when a signal interrupts the wait,
        // just goes round again.
        if (it == running.end()) {
            continue;
        }
        std::string line;
        char buf[256];
        for (ssize_t n; (n = ::read(it->second.fd, buf, sizeof buf)) > 0;) {
            line.append(buf, static_cast<size_t>(n));
        }
        ::close(it->second.fd);
        Game& g = games[it->second.game];
        // The line is trusted only after a normal exit with code 0. A crash or a short write
        // leaves `played` false and no reason, which the report counts as a failed game.
        if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0 && fromLine(line, g))) {
            g.played = false;
        }
        running.erase(it);
    }
    std::error_code ec;
    // The error code overload does not throw for a folder that cannot be removed, so leftovers do
    // not cost the report.
    fs::remove_all(work, ec);

    out << "record  level  start  target  won    median s  budget s  losses  notes\n";
    std::vector<int> unwon;
    bool failed = false;
    std::string unsaved; // the first game's reason, for the message at the end
    for (size_t r = 0; r < records.size(); ++r) {
        std::vector<double> toWin;
        int losses[4] = {};
        std::vector<int> lostSeeds, brokenSeeds, unsavedSeeds;
        for (const Game& g : games) {
            if (g.record != static_cast<int>(r)) {
                continue;
            }
            // Tested before `played`, which is false for these games too; the other way round they
            // would be reported as broken.
            if (!g.unsaved.empty()) {
                unsavedSeeds.push_back(g.seed);
                unsaved = unsaved.empty() ? g.unsaved : unsaved;
                continue;
            }
            if (!g.played) {
                brokenSeeds.push_back(g.seed);
                continue;
            }
            if (g.won) {
                toWin.push_back(g.seconds);
            } else {
                lostSeeds.push_back(g.seed);
            }
            // Won games add their losses as well: a seed that lost twice and then won adds 2.
            for (int k = 1; k < 4; ++k) {
                losses[k] += g.losses[k];
            }
        }
        const double budget = budgetFor(records[r].values.levelTarget);
        std::string notes;
        auto note = [&](const std::string& n) {
            notes += (notes.empty() ? "" : "; ") + n;
        };
        if (!brokenSeeds.empty()) {
            failed = true;
            note(fmt::format("the game failed with seed {}", fmt::join(brokenSeeds, ", ")));
        }
        if (!unsavedSeeds.empty()) {
            failed = true;
            note(fmt::format("the progress was not saved with seed {}", fmt::join(unsavedSeeds, ", ")));
        }
        if (!lostSeeds.empty()) {
            note(fmt::format("not won within the budget with seed {}", fmt::join(lostSeeds, ", ")));
        }
        const int lost = losses[1] + losses[2] + losses[3];
        if (lost > 0) {
            note(fmt::format("lost {} left the board, {} ran into the train, {} into an obstacle", losses[1],
                             losses[2], losses[3]));
        }
        // hard: a seed did not win it, a win took over half the budget, or it was lost more than won
        const bool slow = !toWin.empty() && median(toWin) > budget / 2;
        // With 5 seeds, five losses in all do not make a record hard by themselves, but six do.
        if (!lostSeeds.empty() || slow || lost > o.seeds) {
            notes = fmt::format("hard{}{}{}", slow ? ", slow to win" : "", notes.empty() ? "" : ": ", notes);
        }
        // A record whose games all failed or went unsaved has no wins either, so it lands here
        // too.
        if (toWin.empty()) {
            unwon.push_back(static_cast<int>(r));
        }
        out << fmt::format("{:>6}  {:>5}  {:>5}  {:>6}  {:>2}/{:<2}  {:>8}  {:>8.0f}  {:>6}  {}\n", r, r + 1,
                           records[r].values.trainInitValue, records[r].values.levelTarget, toWin.size(),
                           o.seeds, toWin.empty() ? std::string("-") : fmt::format("{:.1f}", median(toWin)),
                           budget, lost, notes);
    }
    if (!unwon.empty()) {
        out << fmt::format("won by no seed within its budget: record {}\n", fmt::join(unwon, ", "));
    } else if (!failed) {
        // Held back when any game failed, even if every record was won by another seed.
        out << fmt::format("every one of the {} records was won by at least one of {} seeds\n",
                           records.size(), o.seeds);
    }
    if (failed) {
        out << "some games failed to finish (see the notes)\n";
    }
    if (!faulty.empty()) {
        out << fmt::format("faults in the catalogue: record {}\n", fmt::join(faulty, ", "));
    }
    // as headless, a game whose progress is not saved is an exit code of 1
    if (!unsaved.empty()) {
        err << "plinthar-rails: the progress of a game is not saved: " << unsaved << "\n";
    }
    // A fault in the catalogue gives 1 even when all records were won; being marked hard does not
    // change the code.
    return unwon.empty() && !failed && faulty.empty() ? 0 : 1;
}

} // namespace app
