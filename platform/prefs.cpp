#include "platform/prefs.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/quoted.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// The reading of a file key by key walks the text itself, so that a value the game cannot read is kept
// byte for byte (a number past a double's digits, a nesting deeper than a recursive writer could take).
// It runs only on text that nlohmann::json::accept passed, so the text is well formed throughout.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
size_t skipSpace(const std::string& t, size_t i) {
    while (i < t.size() && isSpace(t[i])) {
        ++i;
    }
    return i;
}
// Past the string whose opening quote is at t[i].
size_t pastString(const std::string& t, size_t i) {
    for (++i; t[i] != '"'; ++i) {
        i += t[i] == '\\' ? 1u : 0u;
    }
    return i + 1;
}
// Past the value that starts at t[i]: a string, an array or an object with all it holds, or a number,
// true, false or null.
size_t pastValue(const std::string& t, size_t i) {
    if (t[i] == '"') {
        return pastString(t, i);
    }
    if (t[i] == '[' || t[i] == '{') {
        size_t depth = 0;
        do {
            if (t[i] == '"') {
                i = pastString(t, i);
                continue;
            }
            if (t[i] == '[' || t[i] == '{') {
                ++depth;
            } else if (t[i] == ']' || t[i] == '}') {
                --depth;
            }
            ++i;
        } while (depth > 0);
        return i;
    }
    while (i < t.size() && !isSpace(t[i]) && t[i] != ',' && t[i] != '}') {
        ++i;
    }
    return i;
}

// The value's integer when it is a JSON number with a whole value within 32 bits (5, 5.0, 5e0, -3).
std::optional<int32_t> wholeNumber(const std::string& value) {
    if (value.empty() || !(value[0] == '-' || (value[0] >= '0' && value[0] <= '9'))) {
        return std::nullopt;
    }
    const nlohmann::json n = nlohmann::json::parse(value);
    constexpr auto kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    if (n.is_number_unsigned()) { // held unsigned past 2^63: read as signed it would wrap (2^64 - 1 as -1)
        const auto u = n.get<uint64_t>();
        return u <= static_cast<uint64_t>(kMax) ? std::optional(static_cast<int32_t>(u)) : std::nullopt;
    }
    if (n.is_number_integer()) {
        const auto i = n.get<int64_t>();
        return i >= kMin && i <= kMax ? std::optional(static_cast<int32_t>(i)) : std::nullopt;
    }
    const auto d = n.get<double>();
    return d == std::trunc(d) && d >= kMin && d <= kMax ? std::optional(static_cast<int32_t>(d))
                                                        : std::nullopt;
}

} // namespace

std::string Prefs::toJson(const std::map<std::string, int32_t>& values,
                          const std::map<std::string, std::string>& others) {
    std::map<std::string_view, std::string> members;
    for (const auto& [k, v] : values) {
        members[k] = std::to_string(v);
    }
    for (const auto& [k, text] : others) {
        members[k] = text;
    }
    std::string out = "{";
    for (const auto& [k, text] : members) {
        out += (out.size() > 1 ? "," : "") + nlohmann::json(k).dump() + ":" + text;
    }
    return out + "}\n";
}

std::optional<Prefs::Contents> Prefs::parseContents(const std::string& text) {
    if (!nlohmann::json::accept(text)) {
        return std::nullopt;
    }
    size_t i =
        skipSpace(text, text.starts_with("\xEF\xBB\xBF") ? 3 : 0); // a byte-order mark, as accept skips
    if (text[i] != '{') {
        return std::nullopt;
    }
    Contents out;
    for (i = skipSpace(text, i + 1); text[i] != '}';) {
        const size_t keyEnd = pastString(text, i);
        const auto key = nlohmann::json::parse(text.substr(i, keyEnd - i)).get<std::string>();
        const size_t start = skipSpace(text, skipSpace(text, keyEnd) + 1); // past the colon
        const size_t end = pastValue(text, start);
        std::string value = text.substr(start, end - start);
        // a key written twice counts as its last value, as JSON readers take it
        if (const auto n = wholeNumber(value)) {
            out.others.erase(key);
            out.values[key] = *n;
        } else {
            out.values.erase(key);
            out.others[key] = std::move(value);
        }
        i = skipSpace(text, end);
        if (text[i] == ',') {
            i = skipSpace(text, i + 1);
        }
    }
    return out;
}

std::optional<std::map<std::string, int32_t>> Prefs::parse(const std::string& text) {
    auto contents = parseContents(text);
    return contents ? std::optional(std::move(contents->values)) : std::nullopt;
}

Prefs::Prefs(fs::path dataDir, LogSink* log) : dir_(std::move(dataDir)), log_(log) {
    const fs::path f = file();
    FileText read = readFile(f, kMaxFileBytes);
    std::string damage;
    switch (read.outcome) {
    case FileText::Outcome::Missing:
        return; // a first run
    case FileText::Outcome::Read:
        if (auto contents = parseContents(read.text)) {
            values_ = std::move(contents->values);
            others_ = std::move(contents->others);
            reportOthers();
            return;
        }
        damage = "it is not a JSON object";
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
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) {
        aside = f;
        aside += ".corrupt" + std::to_string(n);
    }
    fs::rename(f, aside, ec);
    problem_ = "The preferences file " + f.string() + " is damaged (" + damage + "); it was set aside as " +
               aside.filename().string() + " and the game starts from defaults";
    if (ec) {
        problem_ += " (setting it aside failed: " + ec.message() + ")";
    }
    report(LogLevel::Warning, problem_);
}

int32_t Prefs::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Prefs::reportOthers() {
    // a file of many such keys is a few lines, not a flood
    constexpr size_t kNamed = 8;
    size_t named = 0;
    for (const auto& [key, text] : others_) {
        if (++named > kNamed) {
            report(LogLevel::Warning, "The preferences file " + file().string() + " holds " +
                                          std::to_string(others_.size() - kNamed) +
                                          " more keys that are not whole numbers; each reads as its default");
            return;
        }
        report(LogLevel::Warning,
               "The preferences file " + file().string() + " holds " + eng::quoted(key) + ": " +
                   eng::quoted(text) +
                   ", not a whole number within 32 bits; the game reads its default in its "
                   "place and keeps the value in the file");
    }
}

void Prefs::SetInt(const std::string& key, int32_t value) {
    others_.erase(key); // the game's own value from now on
    auto [it, added] = values_.try_emplace(key, value);
    if (!added && it->second == value && writeError_.empty()) {
        return; // stored already: a scene load writes the level it just read
    }
    it->second = value;
    save();
}

void Prefs::DeleteAll() {
    values_.clear();
    others_.clear();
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
    waiting_ = batches_ > 0;
    if (waiting_) {
        return;
    }
    std::string error = writeFileAtomically(file(), toJson(values_, others_));
    // once per run of failing writes, not once per write: a game may write every few seconds
    if (!error.empty() && writeError_.empty()) {
        report(LogLevel::Warning, "Progress cannot be saved: " + error +
                                      "; the game keeps it in memory and tries again at the next change");
    } else if (error.empty() && !writeError_.empty()) {
        report(LogLevel::Info, "Progress is saved again in " + file().string());
    }
    writeError_ = std::move(error);
}

void Prefs::report(LogLevel level, const std::string& text) {
    if (log_ != nullptr) {
        log_->log(level, text);
    }
}

} // namespace eng
