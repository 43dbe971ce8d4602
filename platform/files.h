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

// Opens a file the game writes in its own data folder, never through a link and never waiting: `flags`
// as for open(2) (O_WRONLY | O_CREAT | O_APPEND, ...). A symbolic link, a second name of a file kept
// elsewhere (a hard link), a folder, a pipe or a device at that name is refused untouched: it may be
// anything of anyone's, and a pipe would hold the open until someone read it. O_TRUNC empties the file
// only once it is known to be the game's own. Returns the descriptor, or -1 with `problem` set to follow
// "cannot write FILE: " ("it is a link, not a file").
int openOwnFile(const std::filesystem::path& file, int flags, std::string& problem);

// The temporary name a write of `file` by this process goes through: beside it, with the process id
// in it, so that two games writing the same file never share one.
std::filesystem::path temporaryFileOf(const std::filesystem::path& file);
// Whether `name` is one that temporaryFileOf gives (NAME.PID.tmp), of whichever process.
bool isTemporaryFileName(const std::string& name);

// Writes `text` to `file` atomically: a temporary file beside it (temporaryFileOf, made new: whatever
// stands at that name, left by a killed run that had the same process id or put there by anyone, is
// removed first and never written through), fsync, rename over, and fsync the folder when the file is
// new there (a lost replacement leaves the old file, whole). Returns an error
// text, empty on success; a failed write leaves the old file and no temporary one.
std::string writeFileAtomically(const std::filesystem::path& file, const std::string& text);

} // namespace eng
