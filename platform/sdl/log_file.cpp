/*
 * Writes a run's lines straight to a descriptor, with no buffer in between. Constructing a RunFile
 * shifts the earlier runs' files along before opening a fresh one; from then on put guards the cap
 * and append does the writing. A negative fd_ marks a file that failed to open or was cut short,
 * and turns later puts into no-ops.
 */
#include "platform/sdl/log_file.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>

#include "platform/console_log.h"
#include "platform/files.h"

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

fs::path RunFile::pathOf(const fs::path& dataDir, const std::string& name, int back) {
    return dataDir / (back == 0 ? name : name + "." + std::to_string(back));
}

RunFile::RunFile(const fs::path& dataDir, std::string name, std::string cutLine, std::uintmax_t cap)
    : cutLine_(std::move(cutLine)), cap_(cap) {
    // Whatever stands at a name moves along, a link as a link (nothing is followed), so a dangling
    // one at this run's name is out of its way too.
    std::error_code ec;
    fs::remove(pathOf(dataDir, name, kRunsKept - 1), ec);
    // Goes from the oldest down, so no rename lands on a file still to be moved: with 5 kept, .4
    // is deleted, .3 becomes .4, and last the bare name becomes .1.
    for (int back = kRunsKept - 2; back >= 0; --back) {
        if (fs::exists(fs::symlink_status(pathOf(dataDir, name, back), ec))) {
            fs::rename(pathOf(dataDir, name, back), pathOf(dataDir, name, back + 1), ec);
        }
    }
    const fs::path file = pathOf(dataDir, name, 0);
    std::string why;
    fd_ = openOwnFile(file, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, why);
    if (fd_ < 0) {
        problem_ = "cannot write " + file.string() + ": " + why;
    }
}

RunFile::~RunFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void RunFile::put(std::string_view line) {
    if (fd_ < 0) {
        return;
    }
    // Checked before writing, so the cap never splits a line: with a cap of 100 and 90 written, 10
    // bytes still go in, while 11 bring the cut line instead.
    if (written_ + line.size() > cap_) {
        append(cutLine_);
        ::close(fd_);
        // Keeps the destructor from closing the descriptor again.
        fd_ = -1;
        return;
    }
    append(line);
    written_ += line.size();
}

void RunFile::append(std::string_view text) {
    // a full disk loses the line, not the game
    while (!text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        // write may take only part of the text; the loop carries on with the rest.
        text.remove_prefix(static_cast<size_t>(n));
    }
}

LogFile::LogFile(const fs::path& dataDir, std::uintmax_t cap)
    : file_(dataDir, kLogFile,
            "---- log cut short: this run's log reached its cap of " + std::to_string(cap) + " bytes\n",
            cap) {
    file_.put("---- " + wallClock() + " start\n");
}

void LogFile::write(LogLevel level, std::string_view text) {
    if (level >= LogLevel::Info) {
        file_.put(logLine(level, text) + "\n");
    }
}

} // namespace eng::sdl
