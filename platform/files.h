#pragma once
// Reading a file that a player or a level designer may have replaced with anything, and writing one so
// that it is never left half-written.

#include <cstddef>
#include <filesystem>
#include <string>

namespace eng {

inline constexpr size_t kMiB = size_t{1} << 20;

// What reading a file gave.
struct FileText {
    enum class Outcome { Read, Missing, NotAFile, TooLarge, Unreadable };
    Outcome outcome = Outcome::Missing;
    std::filesystem::path file;
    std::string text;    // the whole content, when read
    std::string problem; // why it was not read, to follow "cannot read FILE: " ("it is a folder, not a file")
    bool read() const { return outcome == Outcome::Read; }
};

// Reads a regular file of at most `maxBytes`. A folder, a pipe (whose opening would wait for a writer),
// a device or a socket is refused without reading it, and so is a file longer than `maxBytes`, even one
// that grows while it is read.
FileText readFile(const std::filesystem::path& file, size_t maxBytes);

// Writes `text` to `file` atomically: a temporary file beside it, fsync, rename over, fsync the folder.
// Returns an error text, empty on success; a failed write leaves the old file and no temporary one.
std::string writeFileAtomically(const std::filesystem::path& file, const std::string& text);

} // namespace eng
