/*
 * Turns a log entry into one line on standard error: write drops entries below its level, logLine
 * names the level from warnings up, and write prefixes the program's name.
 */
#include "platform/console_log.h"

#include <cstdio>

namespace eng {

std::string logLine(LogLevel level, std::string_view text) {
    if (level < LogLevel::Warning) {
        return std::string(text);
    }
    return std::string(logLevelName(level)) + ": " + std::string(text);
}

void ConsoleLog::write(LogLevel level, std::string_view text) const {
    if (!from_ || level < *from_) {
        return;
    }
    const std::string line = logLine(level, text);
    std::fprintf(stderr, "%s%s\n", level < LogLevel::Warning ? "" : "plinthar-rails: ", line.c_str());
}

} // namespace eng
