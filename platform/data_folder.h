#pragma once
// The game's hold on its data folder for as long as it runs. Two games on one folder would overwrite
// each other's progress, so every face takes the folder's lock first: an advisory lock (flock) on the
// lock file plinthar-rails.lock, which the kernel lets go of when the game ends, however it ends. The
// lock file also holds the process id of the game that has it: writing it is the start's test that
// the folder takes files at all (a full disk, a read-only one).

#include <filesystem>
#include <string>

namespace eng {

inline constexpr const char* kLockFile = "plinthar-rails.lock";

class DataFolder {
public:
    enum class Status {
        Ready,       // locked and written
        Unwritable,  // it exists but takes no file (full, read-only); locked when the lock file was there
        Busy,        // another game holds its lock
        Uncreatable, // it is missing and cannot be made
    };

    // Creates the folder when it is missing and takes its lock.
    explicit DataFolder(std::filesystem::path dir);
    ~DataFolder(); // lets the lock go
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    Status status() const { return status_; }
    // What stops a run, for the user: "another game is using DIR", "cannot write in the data folder
    // DIR: No space left on device", ...; empty when Ready.
    const std::string& problem() const { return problem_; }
    // Set when the lock file's name holds something else (a link, a pipe, a device): that is never
    // opened, and the game runs without the lock.
    const std::string& warning() const { return warning_; }
    bool locked() const { return fd_ >= 0; }
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path dir_;
    Status status_ = Status::Ready;
    std::string problem_;
    std::string warning_;
    int fd_ = -1;
};

} // namespace eng
