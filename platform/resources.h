#pragma once
// Text resources loaded by path ("LevelsData/LevelsData"). They come from the copies built into the
// program, or from a folder given at start (--resources DIR), where the path names DIR/path.json
// (or .txt).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Resources {
public:
    Resources() = default; // the built-in resources
    explicit Resources(std::filesystem::path dir) : dir_(std::move(dir)) {}
    std::optional<std::string> LoadText(std::string_view path) const;
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

// Built into the program by the build (resources_embedded.cpp); nullptr when the path is unknown.
const char* embeddedResource(std::string_view path);

} // namespace eng
