#include "platform/output_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace eng {

namespace {
// As much as a stream of the standard library holds: a trace costs few system calls, and a crash
// loses no more of it than it did.
constexpr size_t kBufferBytes = size_t{8} * 1024;
} // namespace

OutputFile::OutputFile(const std::filesystem::path& file, std::string what)
    : file_(file), what_(std::move(what)) {
    do {
        fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
    } while (fd_ < 0 && errno == EINTR); // a pipe's open waits for its reader, and a signal may end the wait
    if (fd_ < 0) {
        fail(errno);
    }
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : file_(std::move(other.file_)), what_(std::move(other.what_)), fd_(std::exchange(other.fd_, -1)),
      buffer_(std::move(other.buffer_)), problem_(std::move(other.problem_)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        close();
        file_ = std::move(other.file_);
        what_ = std::move(other.what_);
        fd_ = std::exchange(other.fd_, -1);
        buffer_ = std::move(other.buffer_);
        problem_ = std::move(other.problem_);
    }
    return *this;
}

OutputFile::~OutputFile() {
    close();
}

void OutputFile::fail(int error) {
    if (problem_.empty()) {
        problem_ = "cannot write " + what_ + " " + file_.string() + ": " + std::strerror(error);
    }
    buffer_.clear();
}

void OutputFile::write(std::string_view text) {
    if (fd_ < 0 || !problem_.empty()) {
        return;
    }
    if (buffer_.size() + text.size() > kBufferBytes) {
        flush();
    }
    if (text.size() >= kBufferBytes) {
        send(text); // a large text (a picture) goes out as it is, not copied into the buffer
        return;
    }
    if (buffer_.capacity() < kBufferBytes) {
        buffer_.reserve(kBufferBytes);
    }
    buffer_ += text;
}

void OutputFile::flush() {
    send(buffer_);
    buffer_.clear();
}

void OutputFile::send(std::string_view text) {
    if (fd_ < 0 || !problem_.empty()) {
        return;
    }
    while (!text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            fail(errno);
            return;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
}

std::string OutputFile::close() {
    if (fd_ >= 0) {
        flush();
        // the descriptor is gone even when close reports an error: it is never closed twice
        if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) {
            fail(errno);
        }
    }
    return problem_;
}

std::string writeOutput(const std::filesystem::path& file, std::string what, std::string_view text) {
    OutputFile out(file, std::move(what));
    out.write(text);
    return out.close();
}

} // namespace eng
