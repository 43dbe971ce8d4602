/*
 * Reads a whole regular file into memory under a size cap, and replaces a file by way of a
 * temporary one beside it. Both work on POSIX descriptors and hand a failed system call back as
 * text. Reading checks the file twice, by path and then by descriptor, because another program can
 * swap or change it in between.
 */
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace fs = std::filesystem;

namespace {

std::string notAFile(mode_t mode) {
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

std::string writeFileAtomically(const fs::path& file, const std::string& text) {
    fs::path tmp = file;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return "cannot write " + tmp.string() + ": " + std::strerror(errno);
    }
    // Every way out below closes the descriptor and removes the temporary file.
    auto fail = [&](const char* what) {
        // Built before the cleanup, whose calls may change errno.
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
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Must come before the rename, or a crash could leave the new name on content that never
    // reached the disk.
    if (::fsync(fd) != 0) {
        return fail("cannot flush ");
    }
    const int closed = ::close(fd);
    fd = -1; // closed even when close reports an error
    if (closed != 0) {
        return fail("cannot flush ");
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        std::string err = "cannot replace " + file.string() + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return err;
    }
    // the rename itself has to reach the disk too
    fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

} // namespace eng
