/*
 * Reads text resources from the copies built into the program when no folder is set, otherwise
 * from files in that folder.
 */
#include "platform/resources.h"

namespace eng {

FileText Resources::Load(std::string_view path) const {
    if (dir_.empty()) {
        FileText r;
        r.file = "built-in " + std::string(path);
        if (const char* text = embeddedResource(path)) {
            r.outcome = FileText::Outcome::Read;
            r.text = text;
        } else {
            r.problem = "it is not built into the program";
        }
        return r;
    }
    FileText json = readFile(dir_ / (std::string(path) + ".json"), kMaxFileBytes);
    // Only a missing .json lets the .txt be tried; any other failure is returned, not hidden
    // behind the .txt.
    if (json.outcome != FileText::Outcome::Missing) {
        return json;
    }
    FileText txt = readFile(dir_ / (std::string(path) + ".txt"), kMaxFileBytes);
    return txt.outcome == FileText::Outcome::Missing ? json : txt;
}

FileText Resources::Load(std::string_view path, std::string_view extension) const {
    if (dir_.empty()) {
        // Built-in copies are looked up by path alone.
        return Load(path);
    }
    return readFile(dir_ / (std::string(path) + std::string(extension)), kMaxFileBytes);
}

} // namespace eng
