#include "platform/prefs.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

namespace eng {

namespace fs = std::filesystem;

std::string Prefs::toJson(const std::map<std::string, int32_t>& values) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values) {
        j[k] = v;
    }
    return j.dump() + "\n";
}

std::optional<std::map<std::string, int32_t>> Prefs::parse(const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        return std::nullopt;
    }
    std::map<std::string, int32_t> out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it->is_number_integer()) {
            return std::nullopt;
        }
        auto v = it->get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            return std::nullopt;
        }
        out[it.key()] = static_cast<int32_t>(v);
    }
    return out;
}

Prefs::Prefs(fs::path dataDir) : dir_(std::move(dataDir)) {
    fs::path f = file();
    std::error_code ec;
    if (!fs::exists(f, ec)) {
        return; // a first run
    }
    std::ifstream in(f, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::optional<std::map<std::string, int32_t>> parsed;
    if (in.good() || in.eof()) {
        parsed = parse(text.str());
    }
    if (parsed) {
        values_ = std::move(*parsed);
        return;
    }
    // Keep the damaged file for a look later, and start from defaults.
    fs::path aside = f;
    aside += ".corrupt";
    for (int n = 1; fs::exists(aside, ec); ++n) {
        aside = f;
        aside += ".corrupt" + std::to_string(n);
    }
    fs::rename(f, aside, ec);
    problem_ = "The preferences file " + f.string() + " could not be read; it was set aside as " +
               aside.filename().string() + " and the game starts from defaults";
    if (ec) {
        problem_ += " (setting it aside failed: " + ec.message() + ")";
    }
}

int32_t Prefs::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Prefs::SetInt(const std::string& key, int32_t value) {
    values_[key] = value;
    save();
}

void Prefs::DeleteAll() {
    values_.clear();
    save();
}

void Prefs::save() {
    if (dir_.empty()) {
        return;
    }
    writeError_ = writeFileAtomically(file(), toJson(values_));
}

std::string writeFileAtomically(const fs::path& file, const std::string& text) {
    fs::path tmp = file;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return "cannot write " + tmp.string() + ": " + std::strerror(errno);
    }
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            std::string err = "cannot write " + tmp.string() + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return err;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::string err = "cannot flush " + tmp.string() + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return err;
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
