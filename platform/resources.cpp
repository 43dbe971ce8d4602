#include "platform/resources.h"

#include <fstream>
#include <sstream>

namespace eng {

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    if (dir_.empty()) {
        const char* text = embeddedResource(path);
        if (text == nullptr) {
            return std::nullopt;
        }
        return std::string(text);
    }
    for (const char* ext : {".json", ".txt"}) {
        std::filesystem::path file = dir_ / (std::string(path) + ext);
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            continue;
        }
        std::stringstream s;
        s << in.rdbuf();
        if (in.bad()) {
            return std::nullopt;
        }
        return s.str();
    }
    return std::nullopt;
}

} // namespace eng
