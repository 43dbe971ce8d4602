#pragma once
// The preference store: string-keyed integers, read with a default and written at once to
// prefs.json in the data folder. Every write replaces the file atomically (temporary file, fsync,
// rename, fsync of the folder), so a crash or a power loss leaves the old file or the new one,
// never a half-written one.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace eng {

class Prefs {
public:
    // No folder: the store lives in memory only (tests).
    Prefs() = default;
    // Reads dataDir/prefs.json. A corrupt or unreadable file is set aside as prefs.json.corrupt
    // (numbered if that exists) and the store starts empty; `problem()` then says what happened.
    explicit Prefs(std::filesystem::path dataDir);

    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    void SetInt(const std::string& key, int32_t value);
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    void DeleteAll();
    const std::map<std::string, int32_t>& all() const { return values_; }

    const std::string& problem() const { return problem_; }       // empty when the file read fine
    const std::string& writeError() const { return writeError_; } // last failed write, if any
    std::filesystem::path file() const {
        return dir_.empty() ? std::filesystem::path{} : dir_ / "prefs.json";
    }

    // The JSON text of a store ({"LEVEL": 7, ...}), and back; parse gives nothing on malformed text.
    static std::string toJson(const std::map<std::string, int32_t>& values);
    static std::optional<std::map<std::string, int32_t>> parse(const std::string& text);

private:
    void save();
    std::filesystem::path dir_;
    std::map<std::string, int32_t> values_;
    std::string problem_;
    std::string writeError_;
};

// Writes `text` to `file` atomically: a temporary file beside it, fsync, rename over, fsync the folder.
// Returns an error text, empty on success.
std::string writeFileAtomically(const std::filesystem::path& file, const std::string& text);

} // namespace eng
