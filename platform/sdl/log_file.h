#pragma once
// The window face's log in the data folder. Each run writes a file of its own: the run's is
// plinthar-rails.log, the runs before it are plinthar-rails.log.1 (the last one) to .4, and an older
// one goes when a new run starts. The file keeps the lines of level info and above, and stops at a
// size cap with one line saying so, so a run that goes wrong cannot fill the disk.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace eng::sdl {

inline constexpr const char* kLogFile = "plinthar-rails.log";

// The wall-clock time, UTC, as the log and the events files write it.
std::string wallClock();

class LogFile {
public:
    static constexpr int kRunsKept = 5; // this run's file and the four before it
    static constexpr std::uintmax_t kDefaultCap = std::uintmax_t{4} << 20;

    // Moves the earlier runs' files along and starts this run's; isOpen() says whether it could.
    explicit LogFile(const std::filesystem::path& dataDir, std::uintmax_t cap = kDefaultCap);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Whether lines still go into the file: not when it could not be made, nor past the cap.
    bool isOpen() const { return file_ != nullptr; }
    void write(LogLevel level, std::string_view text);

    // The file of the run `back` runs before this one (0: this run).
    static std::filesystem::path pathOf(const std::filesystem::path& dataDir, int back);

private:
    void put(const std::string& line);

    std::FILE* file_ = nullptr;
    std::uintmax_t cap_;
    std::uintmax_t written_ = 0;
};

} // namespace eng::sdl
