/*
 * Writes one run's log, after renaming the earlier runs' files out of the way. The constructor
 * renames, opens and puts a start line; write filters by level and passes lines to put, which
 * counts bytes and closes the file at the cap. A null file_ means closed, whether opening failed
 * or the cap was reached, and later lines are then dropped.
 */
#include "platform/sdl/log_file.h"

#include <chrono>
#include <ctime>
#include <string>
#include <system_error>

#include "platform/console_log.h"

namespace eng::sdl {

namespace fs = std::filesystem;

std::string wallClock() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

fs::path LogFile::pathOf(const fs::path& dataDir, int back) {
    return dataDir / (back == 0 ? std::string(kLogFile) : std::string(kLogFile) + "." + std::to_string(back));
}

LogFile::LogFile(const fs::path& dataDir, std::uintmax_t cap) : cap_(cap) {
    std::error_code ec;
    fs::remove(pathOf(dataDir, kRunsKept - 1), ec);
    // Oldest first, so that the target name is already free: .3 moves to .4 before .2 moves to .3.
    for (int back = kRunsKept - 2; back >= 0; --back) {
        if (fs::exists(pathOf(dataDir, back), ec)) {
            fs::rename(pathOf(dataDir, back), pathOf(dataDir, back + 1), ec);
        }
    }
    file_ = std::fopen(pathOf(dataDir, 0).string().c_str(), "w");
    put("---- " + wallClock() + " start\n");
}

LogFile::~LogFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void LogFile::write(LogLevel level, std::string_view text) {
    if (level >= LogLevel::Info) {
        put(logLine(level, text) + "\n");
    }
}

void LogFile::put(const std::string& line) {
    if (file_ == nullptr) {
        return;
    }
    // Checked before writing, so a line goes in whole or not at all.
    if (written_ + line.size() > cap_) {
        std::fprintf(file_, "---- log cut short: this run's log reached its cap of %ju bytes\n", cap_);
        std::fclose(file_);
        file_ = nullptr;
        return;
    }
    std::fputs(line.c_str(), file_);
    std::fflush(file_); // a crash still leaves the log up to it
    written_ += line.size();
}

} // namespace eng::sdl
