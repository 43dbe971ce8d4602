/*
 * Keeps integer preferences in memory and mirrors them to a JSON file. The constructor sorts the
 * outcome of reading that file into loaded, absent, set aside or left alone, and the last of these
 * blocks later writes. Changes go through save(), which writes the whole map, defers to an open
 * Batch or does nothing. The last write's error is remembered: it decides what is logged and
 * whether an unchanged value is written again.
 */
#include "platform/prefs.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace eng {

namespace fs = std::filesystem;

std::string Prefs::toJson(const std::map<std::string, int32_t>& values) {
    // Starts as an object because an empty map would otherwise dump as null, which parse refuses.
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values) {
        j[k] = v;
    }
    return j.dump() + "\n";
}

std::optional<std::map<std::string, int32_t>> Prefs::parse(const std::string& text) {
    // The false turns exceptions off: malformed text comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        return std::nullopt;
    }
    std::map<std::string, int32_t> out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // One wrong entry refuses the whole text; 7.0 counts as a float and fails too.
        if (!it->is_number_integer()) {
            return std::nullopt;
        }
        // A number above 2^63 is held unsigned, and read as signed it would wrap (2^64 - 1 as -1).
        constexpr auto kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
        // 2147483648 is held unsigned and fails against kMax; -2147483649 is held signed and fails
        // against kMin.
        const bool fits = it->is_number_unsigned() ? it->get<uint64_t>() <= static_cast<uint64_t>(kMax)
                                                   : it->get<int64_t>() >= kMin && it->get<int64_t>() <= kMax;
        if (!fits) {
            return std::nullopt;
        }
        out[it.key()] = static_cast<int32_t>(it->get<int64_t>());
    }
    return out;
}

Prefs::Prefs(fs::path dataDir, LogSink* log) : dir_(std::move(dataDir)), log_(log) {
    const fs::path f = file();
    FileText read = readFile(f, kMaxFileBytes);
    std::string damage;
    switch (read.outcome) {
    case FileText::Outcome::Missing:
        return; // a first run
    case FileText::Outcome::Read:
        if (auto parsed = parse(read.text)) {
            values_ = std::move(*parsed);
            return;
        }
        damage = "it is not a JSON object of whole numbers";
        break;
    case FileText::Outcome::TooLarge:
        damage = read.problem;
        break;
    case FileText::Outcome::NotAFile:
    case FileText::Outcome::Unreadable:
        // What is there may be the player's progress out of reach for now: never write over it.
        leftAlone_ = true;
        problem_ = "The preferences file " + f.string() + " cannot be read (" + read.problem +
                   "); it is left as it is, and the game runs on defaults and saves nothing";
        report(LogLevel::Warning, problem_);
        return;
    }
    // Keep the damaged file for a look later, and start from defaults.
    std::error_code ec;
    fs::path aside = f;
    aside += ".corrupt";
    // Tries .corrupt, then .corrupt1, .corrupt2 and so on until a name is free. symlink_status
    // does not follow links, so a dangling link counts as taken.
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) {
        aside = f;
        aside += ".corrupt" + std::to_string(n);
    }
    fs::rename(f, aside, ec);
    problem_ = "The preferences file " + f.string() + " is damaged (" + damage + "); it was set aside as " +
               aside.filename().string() + " and the game starts from defaults";
    // rename clears ec when it succeeds, so nothing from the name search is left in it.
    if (ec) {
        problem_ += " (setting it aside failed: " + ec.message() + ")";
    }
    report(LogLevel::Warning, problem_);
}

int32_t Prefs::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Prefs::SetInt(const std::string& key, int32_t value) {
    // try_emplace leaves an existing value alone, so the old one can still be compared.
    auto [it, added] = values_.try_emplace(key, value);
    // After a failed write even an unchanged value goes on to save(), as a new attempt.
    if (!added && it->second == value && writeError_.empty()) {
        return; // stored already: a scene load writes the level it just read
    }
    it->second = value;
    save();
}

void Prefs::DeleteAll() {
    values_.clear();
    save();
}

Prefs::Batch::~Batch() {
    // With nested batches only the last to close writes. The count drops first, or save() would
    // defer again.
    if (--prefs_.batches_ == 0 && prefs_.waiting_) {
        prefs_.save();
    }
}

void Prefs::save() {
    if (dir_.empty() || leftAlone_) {
        return;
    }
    // Also clears the flag when the write goes ahead now.
    waiting_ = batches_ > 0;
    if (waiting_) {
        return;
    }
    std::string error = writeFileAtomically(file(), toJson(values_));
    // once per run of failing writes, not once per write: a game may write every few seconds
    if (!error.empty() && writeError_.empty()) {
        report(LogLevel::Warning, "Progress cannot be saved: " + error +
                                      "; the game keeps it in memory and tries again at the next change");
    } else if (error.empty() && !writeError_.empty()) {
        report(LogLevel::Info, "Progress is saved again in " + file().string());
    }
    // Stored last, since the tests above need the previous write's result.
    writeError_ = std::move(error);
}

void Prefs::report(LogLevel level, const std::string& text) {
    if (log_ != nullptr) {
        log_->log(level, text);
    }
}

} // namespace eng
