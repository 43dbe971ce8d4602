#pragma once
// Standard error as an output of the log. It shows the lines at or above its level, and marks the
// warnings and errors with the program's name and their level, as the program's other messages on
// standard error are marked; the game's own lines go out as they are.

#include <optional>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace eng {

// A log line as the outputs that show a level write it: warnings and errors say so at the front.
std::string logLine(LogLevel level, std::string_view text);

class ConsoleLog {
public:
    ConsoleLog() = default; // shows nothing
    explicit ConsoleLog(LogLevel from) : from_(from) {}
    // What a player sees by default: warnings and errors; with --verbose, every line.
    static ConsoleLog standard(bool verbose) {
        return ConsoleLog(verbose ? LogLevel::Debug : LogLevel::Warning);
    }

    void write(LogLevel level, std::string_view text) const;

private:
    std::optional<LogLevel> from_;
};

} // namespace eng
