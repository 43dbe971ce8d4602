#pragma once
// The preference store: string-keyed integers, read with a default and written at once to
// prefs.json in the data folder (the changes made while a Batch is open, when it closes). Every write
// replaces the file atomically (writeFileAtomically), so a crash or a power loss leaves the old file
// or the new one, never a half-written one. The file is read key by key: a key whose value is no
// integer reads as its default and is written back as the file had it, so a newer version's keys
// survive a run of this one.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/services.h"

namespace eng {

class Prefs {
public:
    // Far above anything the game stores (a few dozen bytes); a larger file is no file of the game's.
    static constexpr size_t kMaxFileBytes = kMiB;

    // No folder: the store lives in memory only (tests).
    Prefs() = default;
    // Reads dataDir/prefs.json; `log`, when given, hears of every problem as a warning.
    // - A key whose value is not a whole number within 32 bits (5.0 is one; 5.5, true, "5" are not)
    //   reads as its default, with a warning naming it; the other keys keep their values.
    // - A file that was read but is not a JSON object (or is too large to be the game's) is set aside as
    //   prefs.json.corrupt (numbered if that exists) and the store starts empty.
    // - One that cannot be read (no permission; a folder, a pipe or a device in its place) is left as
    //   it is: the store starts empty and keeps its changes in memory, never writing over that file.
    // `problem()` then says what happened to the file; a key that did not read is a warning only.
    explicit Prefs(std::filesystem::path dataDir, LogSink* log = nullptr);

    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    void SetInt(const std::string& key, int32_t value);
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; } // holds an integer for it
    void DeleteAll();
    const std::map<std::string, int32_t>& all() const { return values_; } // the keys that read as integers

    const std::string& problem() const { return problem_; }       // empty when the file read fine
    const std::string& writeError() const { return writeError_; } // the last write's error, if it failed
    // Whether the changes of this run are kept in memory only, though the store has a folder: the last
    // write failed, or the file could not be read and is left alone.
    bool unsaved() const { return leftAlone_ || !writeError_.empty(); }
    // Whether this run's values wait in memory for a write that failed (and may work later, when
    // room comes back on the disk): not for a file that is left alone, which is never written.
    bool pending() const { return !dir_.empty() && !leftAlone_ && !writeError_.empty(); }
    // Writes the values to the file now, as a change would: the window tries again this way while a
    // write is pending, and once at the start when its folder took no file.
    void retry() { save(); }
    std::filesystem::path file() const {
        return dir_.empty() ? std::filesystem::path{} : dir_ / "prefs.json";
    }
    const std::filesystem::path& folder() const { return dir_; }

    // While one is open, changes wait in memory and are written together when the last one closes: the
    // engine opens one for each frame, so a frame's changes (a coin's count and the total earned) reach
    // the file in one write, side by side.
    class Batch {
    public:
        explicit Batch(Prefs& prefs) : prefs_(prefs) { ++prefs_.batches_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Prefs& prefs_;
    };

    // What a preference file holds: the keys whose values are whole numbers within 32 bits, and every
    // other key with its value's JSON text exactly as the file has it.
    struct Contents {
        std::map<std::string, int32_t> values;
        std::map<std::string, std::string> others;
        bool operator==(const Contents&) const = default;
    };
    // The JSON text of a store ({"LEVEL":7,...}, keys in order), `others` written as their texts stand.
    static std::string toJson(const std::map<std::string, int32_t>& values,
                              const std::map<std::string, std::string>& others = {});
    // A file's text read key by key; nothing when the text is not a JSON object.
    static std::optional<Contents> parseContents(const std::string& text);
    // Only the integer keys of parseContents.
    static std::optional<std::map<std::string, int32_t>> parse(const std::string& text);

private:
    void save();
    void report(LogLevel level, const std::string& text);
    void reportOthers(); // a warning for each key read that holds no integer

    std::filesystem::path dir_;
    LogSink* log_ = nullptr;
    std::map<std::string, int32_t> values_;
    std::map<std::string, std::string>
        others_; // keys read from the file that hold no integer, kept as they are
    std::string problem_;
    std::string writeError_;
    bool leftAlone_ = false; // the file could not be read: nothing is written over it
    int batches_ = 0;        // batches open
    bool waiting_ = false;   // changes made in a batch, to write when it closes
};

} // namespace eng
