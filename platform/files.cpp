#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace fs = std::filesystem;

namespace {

std::string notAFile(mode_t mode) {
    if (S_ISLNK(mode)) {
        return "it is a link, not a file";
    }
    if (S_ISDIR(mode)) {
        return "it is a folder, not a file";
    }
    if (S_ISFIFO(mode)) {
        return "it is a pipe, not a file";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket, not a file";
    }
    return "it is a device, not a file";
}

// Why what stands at a name the game writes is not the game's own file; empty when it is.
std::string notOwn(const struct stat& st) {
    if (!S_ISREG(st.st_mode)) {
        return notAFile(st.st_mode);
    }
    if (st.st_nlink > 1) {
        return "it is a hard link, a second name of a file that may be kept elsewhere";
    }
    return {};
}

std::string sizeText(size_t bytes) {
    // 2097152 gives "2 MiB", while 1500000 is no whole multiple and gives "1500000 bytes".
    return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB" : std::to_string(bytes) + " bytes";
}

} // namespace

FileText readFile(const fs::path& file, size_t maxBytes) {
    FileText r;
    r.file = file;
    // Clears the text, so a failed result never carries the part that was already read.
    auto fail = [&](FileText::Outcome outcome, std::string problem) {
        r.outcome = outcome;
        r.problem = std::move(problem);
        r.text.clear();
        return r;
    };
    auto failErrno = [&](int error) {
        return error == ENOENT || error == ENOTDIR
                   ? fail(FileText::Outcome::Missing, "it does not exist")
                   : fail(FileText::Outcome::Unreadable, std::strerror(error));
    };
    auto tooLarge = [&] {
        return fail(FileText::Outcome::TooLarge, "it is larger than " + sizeText(maxBytes));
    };

    // Looked at before it is opened: opening a device may already do something.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        return failErrno(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return fail(FileText::Outcome::NotAFile, notAFile(st.st_mode));
    }
    if (static_cast<uintmax_t>(st.st_size) > maxBytes) {
        return tooLarge();
    }
    // Without O_NONBLOCK, a pipe put in the file's place since would hold the open until someone wrote.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return failErrno(errno);
    }
    if (::fstat(fd, &st) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        return failErrno(error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(FileText::Outcome::NotAFile, notAFile(st.st_mode));
    }
    // The spare byte lets an unchanged file end without growing the buffer: 10 bytes go into 11,
    // and the next read finds room and returns 0.
    r.text.resize(static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    for (;;) {
        // A full buffer must grow before the next read: asked for zero bytes, read would return 0
        // and pass for the end of the file.
        if (got == r.text.size()) {
            if (got > maxBytes) {
                ::close(fd);
                return tooLarge(); // it grew while it was read
            }
            // Capped at one byte past the limit, enough to prove the file too long. With maxBytes
            // 10000, a full buffer of 101 grows to 4298, then to 10001 rather than 12692.
            r.text.resize(std::min(maxBytes + 1, got * 2 + 4096));
        }
        ssize_t n = ::read(fd, r.text.data() + got, r.text.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return failErrno(error);
        }
        if (n == 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    // Catches a file that passed the limit before fstat: its buffer was sized beyond maxBytes, so
    // it can end without ever filling up.
    if (got > maxBytes) {
        return tooLarge();
    }
    r.text.resize(got);
    r.outcome = FileText::Outcome::Read;
    return r;
}

int openOwnFile(const fs::path& file, int flags, std::string& problem) {
    // Looked at before it is opened: opening a device may already do something.
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0) {
        if (problem = notOwn(st); !problem.empty()) {
            return -1;
        }
    }
    int fd = ::open(file.c_str(), (flags & ~O_TRUNC) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        // something else may have been put at the name since it was looked at
        problem = ::lstat(file.c_str(), &st) == 0 ? notOwn(st) : std::string();
        if (problem.empty()) {
            problem = std::strerror(error);
        }
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        problem = std::strerror(errno);
    } else {
        problem = notOwn(st);
    }
    if (problem.empty() && (flags & O_TRUNC) != 0 && ::ftruncate(fd, 0) != 0) {
        problem = std::strerror(errno);
    }
    if (!problem.empty()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

fs::path temporaryFileOf(const fs::path& file) {
    fs::path tmp = file;
    tmp += "." + std::to_string(::getpid()) + ".tmp";
    return tmp;
}

bool isTemporaryFileName(const std::string& name) {
    constexpr std::string_view kEnd = ".tmp";
    if (name.size() <= kEnd.size() || name.compare(name.size() - kEnd.size(), kEnd.size(), kEnd) != 0) {
        return false;
    }
    const size_t digitsEnd = name.size() - kEnd.size();
    const size_t dot = name.rfind('.', digitsEnd - 1);
    return dot != std::string::npos && dot > 0 && dot + 1 < digitsEnd &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dot) + 1,
                       name.begin() + static_cast<std::ptrdiff_t>(digitsEnd),
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::string writeFileAtomically(const fs::path& file, const std::string& text) {
    const fs::path tmp = temporaryFileOf(file);
    // Made new or not at all: an open that would follow a link or wait at a pipe fails instead.
    constexpr int kMakeNew = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(tmp.c_str(), kMakeNew, 0644);
    int error = errno;
    if (fd < 0 && error == EEXIST) {
        // left by a killed run that had this process id, or put there by anyone: it goes (a folder
        // only when empty) and the file is made again
        if (::unlink(tmp.c_str()) == 0 || (errno == EISDIR && ::rmdir(tmp.c_str()) == 0)) {
            fd = ::open(tmp.c_str(), kMakeNew, 0644);
        }
        error = errno;
    }
    if (fd < 0) {
        struct stat st {};
        const bool inTheWay = ::lstat(tmp.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
        return "cannot write " + tmp.string() + ": " +
               (inTheWay ? notAFile(st.st_mode) : std::strerror(error));
    }
    // Every way out below closes the descriptor and removes the temporary file.
    auto fail = [&](const char* what) {
        std::string err = what + tmp.string() + ": " + std::strerror(errno);
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(tmp.c_str());
        return err;
    };
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return fail("cannot write ");
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        return fail("cannot flush ");
    }
    const int closed = ::close(fd);
    fd = -1; // closed even when close reports an error
    if (closed != 0) {
        return fail("cannot flush ");
    }
    struct stat before {};
    const bool replacing = ::lstat(file.c_str(), &before) == 0 && S_ISREG(before.st_mode);
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        std::string err = "cannot replace " + file.string() + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return err;
    }
    // A rename over the old file that a power cut takes back leaves the old file, whole (its contents
    // were flushed when it was written): the state before this write, never a mix. So the folder is
    // flushed only when the file is new in it, to make its name last; a replacement reaches the disk
    // with the file system's next commit (seconds on ext4), which saves an fsync a write.
    if (replacing) {
        return {};
    }
    fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

} // namespace eng
