#pragma once
// Text resources loaded by path ("LevelsData/LevelsData"). They come from the copies built into the
// program, or from a folder given at start (--resources DIR), where the path names DIR/path.json
// (or .txt).

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace eng {

class Resources {
public:
    // Far above any resource of the game (the level catalogue is a few kilobytes).
    static constexpr size_t kMaxFileBytes = 16 * kMiB;

    Resources() = default; // the built-in resources
    explicit Resources(std::filesystem::path dir) : dir_(std::move(dir)) {}
    // The resource's text, or why there is none. A path that is in neither form in the folder is
    // missing as DIR/path.json.
    FileText Load(std::string_view path) const;
    // A resource of one kind of file (".svg"): DIR/path plus the extension from a folder, the
    // built-in copy otherwise.
    FileText Load(std::string_view path, std::string_view extension) const;
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

// Built into the program by the build (resources_embedded.cpp); nullptr when the path is unknown.
const char* embeddedResource(std::string_view path);

} // namespace eng
