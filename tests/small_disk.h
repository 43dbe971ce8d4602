#pragma once
// A disk of its own for a test (a small tmpfs) that the test fills up, frees or makes read-only: the
// honest way to make the game's writes fail, as permissions stop no one who runs as root. Mounting
// takes the right to mount (root, in a sandbox that grants it); without it ok() is false and why()
// says why, for a GTEST_SKIP.

#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace testing_disk {

class SmallDisk {
public:
    // Mounts a disk of `bytes` at `at` (created when missing).
    explicit SmallDisk(std::filesystem::path at, size_t bytes = size_t{1} << 20)
        : at_(std::move(at)), options_("size=" + std::to_string(bytes) + ",mode=0755") {
        std::error_code ec;
        std::filesystem::create_directories(at_, ec);
        if (::mount("tmpfs", at_.c_str(), "tmpfs", 0, options_.c_str()) != 0) {
            why_ = std::string("this machine lets the test mount no disk of its own (") +
                   std::strerror(errno) +
                   "), and nothing else makes a write fail for a user who may write anywhere";
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(at_.c_str(), MNT_DETACH); // even with a file the test still holds open
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::filesystem::path& path() const { return at_; }

    // Takes all the room there is but `pagesLeft` pages (a small file takes one page on this disk).
    void fill(int pagesLeft = 0) {
        const int fd = ::open(filler().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        const std::vector<char> block(1 << 16, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        if (pagesLeft > 0) {
            struct stat st {};
            ::fstat(fd, &st);
            const off_t page = ::sysconf(_SC_PAGESIZE);
            if (::ftruncate(fd, std::max<off_t>(0, st.st_size - pagesLeft * page)) != 0) {
                why_ = std::strerror(errno);
            }
        }
        ::close(fd);
    }
    // The room comes back.
    void makeRoom() {
        std::error_code ec;
        std::filesystem::remove(filler(), ec);
    }
    // Read-only or writable again; false when the kernel refuses (as it does while a file on the disk
    // is open for writing).
    bool setReadOnly(bool on) {
        return ::mount("tmpfs", at_.c_str(), "tmpfs", MS_REMOUNT | (on ? MS_RDONLY : 0), options_.c_str()) ==
               0;
    }

private:
    std::filesystem::path filler() const { return at_ / "filler"; }

    std::filesystem::path at_;
    std::string options_;
    std::string why_;
    bool mounted_ = false;
};

} // namespace testing_disk
