#pragma once
// A file a person names on the command line for the program's results: a trace, a state, a recorded
// input script, a screenshot. A regular file is replaced; a pipe or a terminal (/dev/stdout) is
// written as it is. Every write, the flush and the close are checked, so that a full disk is one
// message and never a silent empty file.

#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

class OutputFile {
public:
    OutputFile() = default; // not open: writes go nowhere
    // Opens `file`, replacing its content; `what` names it in the message ("the trace file"). A pipe
    // waits here for its reader, as a shell's redirection does. When the open fails, problem() says why.
    OutputFile(const std::filesystem::path& file, std::string what);
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile(); // closes it; call close() to learn whether the end went out

    bool isOpen() const { return fd_ >= 0; }
    // Adds text; it goes out when the buffer is full, at flush() and at close(). After a failure
    // nothing more is written.
    void write(std::string_view text);
    // Hands what is buffered to the file, so that a reader (or a crash) sees it.
    void flush();
    // Flushes and closes the file; problem() after it.
    std::string close();
    // Empty while everything went out; else "cannot write WHAT FILE: why".
    const std::string& problem() const { return problem_; }

private:
    void send(std::string_view text);
    void fail(int error);

    std::filesystem::path file_;
    std::string what_;
    int fd_ = -1;
    std::string buffer_;
    std::string problem_;
};

// Writes `text` to `file` whole and closes it: the problem, empty on success.
std::string writeOutput(const std::filesystem::path& file, std::string what, std::string_view text);

} // namespace eng
