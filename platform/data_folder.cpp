#include "platform/data_folder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// This process's id, in place of what the lock file held, on the disk: false (errno set) when the
// folder does not take it. Emptied first, so that even an id as long as the last one needs new room.
bool writeProcessId(int fd) {
    const std::string text = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0) {
        return false;
    }
    const ssize_t n = ::pwrite(fd, text.data(), text.size(), 0);
    if (n >= 0 && static_cast<size_t>(n) != text.size()) {
        errno = ENOSPC;
        return false;
    }
    return n >= 0 && ::fsync(fd) == 0;
}

// Temporary files of earlier games on this folder, killed in the middle of a write: while the lock is
// held no other game writes here, so each of them is left over. A folder at such a name is not the
// game's and stays.
void removeLeftoverTemporaries(const fs::path& dir) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
        if (isTemporaryFileName(entry.path().filename().string()) &&
            !fs::is_directory(entry.symlink_status(ec))) {
            ::unlink(entry.path().c_str());
        }
    }
}

} // namespace

DataFolder::DataFolder(fs::path dir) : dir_(std::move(dir)) {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec || !fs::is_directory(dir_)) {
        status_ = Status::Uncreatable;
        problem_ = "cannot create the data folder " + dir_.string() + (ec ? ": " + ec.message() : "");
        return;
    }
    const fs::path lock = dir_ / kLockFile;
    std::string why;
    fd_ = openOwnFile(lock, O_RDWR | O_CREAT, why);
    if (fd_ < 0) {
        struct stat st {};
        if (::lstat(lock.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || st.st_nlink > 1)) {
            warning_ = "The lock file " + lock.string() + " cannot be used (" + why +
                       "); the game runs without it, and another game on this folder is not kept out";
            return;
        }
        // A read-only folder: the lock file, when it is there, still takes the lock.
        status_ = Status::Unwritable;
        problem_ = "cannot write in the data folder " + dir_.string() + ": " + why;
        std::string ignored;
        fd_ = openOwnFile(lock, O_RDONLY, ignored);
    }
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK) {
            status_ = Status::Busy;
            problem_ = "another game is using " + dir_.string();
            return;
        }
        // a file system without locks: the game runs as it would without a lock file
        warning_ = "The data folder " + dir_.string() + " cannot be locked (" + std::strerror(error) +
                   "); another game on this folder is not kept out";
    }
    if (status_ == Status::Ready && fd_ >= 0) {
        if (!writeProcessId(fd_)) {
            status_ = Status::Unwritable;
            problem_ = "cannot write in the data folder " + dir_.string() + ": " + std::strerror(errno);
            return;
        }
        removeLeftoverTemporaries(dir_);
    }
}

DataFolder::~DataFolder() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

} // namespace eng
