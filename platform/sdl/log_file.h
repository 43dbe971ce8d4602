#pragma once
// The window face's files of a run in the data folder: the log and the events. Each run writes files
// of its own: the run's log is plinthar-rails.log, the runs before it are plinthar-rails.log.1 (the last
// one) to .4, and an older one goes when a new run starts; events.jsonl the same. Each stops at a size
// cap with one line saying so, so a run that goes wrong cannot fill the disk.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace eng::sdl {

inline constexpr const char* kLogFile = "plinthar-rails.log";

// The wall-clock time, UTC, as the log and the events files write it.
std::string wallClock();

// One run's file `name` in the data folder, beside those of the runs before it.
class RunFile {
public:
    static constexpr int kRunsKept = 5; // this run's file and the four before it
    static constexpr std::uintmax_t kDefaultCap = std::uintmax_t{4} << 20;

    // Moves the earlier runs' files along and starts this run's (openOwnFile: never through a link, never
    // into a pipe or a device); isOpen() says whether it could, problem() why not. Past `cap` bytes the
    // file takes `cutLine` and nothing more.
    RunFile(const std::filesystem::path& dataDir, std::string name, std::string cutLine,
            std::uintmax_t cap = kDefaultCap);
    ~RunFile();
    RunFile(const RunFile&) = delete;
    RunFile& operator=(const RunFile&) = delete;

    // Whether lines still go into the file: not when it could not be made, nor past the cap.
    bool isOpen() const { return fd_ >= 0; }
    // Why the file could not be made ("cannot write DIR/NAME: it is a pipe, not a file"), else empty.
    const std::string& problem() const { return problem_; }
    // Appends one whole line (with its newline); it reaches the file at once, so a crash still leaves
    // the file up to it.
    void put(std::string_view line);

    // The file of the run `back` runs before this one (0: this run).
    static std::filesystem::path pathOf(const std::filesystem::path& dataDir, const std::string& name,
                                        int back);

private:
    void append(std::string_view text);

    int fd_ = -1;
    std::string problem_;
    std::string cutLine_;
    std::uintmax_t cap_;
    std::uintmax_t written_ = 0;
};

// The log: the lines of level info and above.
class LogFile {
public:
    static constexpr int kRunsKept = RunFile::kRunsKept;
    static constexpr std::uintmax_t kDefaultCap = RunFile::kDefaultCap;

    explicit LogFile(const std::filesystem::path& dataDir, std::uintmax_t cap = kDefaultCap);

    bool isOpen() const { return file_.isOpen(); }
    const std::string& problem() const { return file_.problem(); }
    void write(LogLevel level, std::string_view text);

    static std::filesystem::path pathOf(const std::filesystem::path& dataDir, int back) {
        return RunFile::pathOf(dataDir, kLogFile, back);
    }

private:
    RunFile file_;
};

} // namespace eng::sdl
