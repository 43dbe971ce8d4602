#pragma once
// The level checker: the bot plays every record of a level catalogue over a few seeds and tells, per
// record, how often it was won within the record's budget of game time and how long a win took.
// Each game is a process of its own (the game keeps class-wide state), as many at a time as asked.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>

namespace app {

struct CheckOptions {
    std::optional<std::filesystem::path> resources; // none: the built-in catalogue
    int seeds = 5;                                  // seeds 1 to N for every record
    int jobs = 0;                                   // games at a time; 0: one per core
};

// Game seconds a record may take to be won, lost levels and their restarts included: a minute, and
// twenty seconds for every doubling from the smallest block to its target.
double budgetFor(int32_t target);

// The exit code: 0 when every record was won by at least one seed, 1 when some record was won by
// none, holds a field the game does not play as written (each such field is listed first), a game
// failed or its data folder did not take its progress; 2 for a catalogue that cannot be read.
int runLevelCheck(const CheckOptions& options, std::ostream& out, std::ostream& err);

} // namespace app
