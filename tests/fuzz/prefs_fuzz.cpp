// Preference files of any bytes: a store is read only when every value is a whole number in range,
// each value read is the number the file holds (nothing wraps), and what the store writes reads back
// as the same values.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz_checks.h"
#include "platform/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto values = eng::Prefs::parse(text);
    if (!values) {
        return 0;
    }
    const nlohmann::json file = nlohmann::json::parse(text); // it parsed above, so it parses here
    fuzz::require(file.is_object() && file.size() == values->size(), "a key lost or made up");
    for (const auto& [key, value] : *values) {
        fuzz::require(file.contains(key), "a key that is not in the file", key);
        const std::string written = file[key].dump();
        fuzz::require(written == std::to_string(value), "a number read as another", written);
    }
    fuzz::require(eng::Prefs::parse(eng::Prefs::toJson(*values)) == values,
                  "what the store writes reads back otherwise");
    return 0;
}
