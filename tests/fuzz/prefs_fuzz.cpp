// Preference files of any bytes: a JSON object is read key by key, each key once, as an integer when it
// holds a whole number within 32 bits (nothing wraps) and as its own text otherwise; what the store
// writes reads back as the same keys, and each kept text as the same JSON value.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz_checks.h"
#include "platform/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto contents = eng::Prefs::parseContents(text);
    fuzz::require(contents.has_value() ==
                      (nlohmann::json::accept(text) && nlohmann::json::parse(text).is_object()),
                  "a JSON object refused, or something else read as one");
    if (!contents) {
        return 0;
    }
    const nlohmann::json file = nlohmann::json::parse(text);
    fuzz::require(file.size() == contents->values.size() + contents->others.size(), "a key lost or made up");
    for (const auto& [key, value] : contents->values) {
        fuzz::require(file.contains(key) && !contents->others.contains(key), "a key read twice or made up",
                      key);
        const nlohmann::json& held = file[key];
        fuzz::require(held.is_number() && held.get<double>() == value, "a number read as another",
                      held.dump());
    }
    for (const auto& [key, kept] : contents->others) {
        fuzz::require(file.contains(key), "a kept key that is not in the file", key);
        const nlohmann::json& held = file[key];
        const double d = held.is_number() ? held.get<double>() : 0.5;
        const bool whole = d == std::trunc(d) && d >= -2147483648.0 && d <= 2147483647.0;
        fuzz::require(!whole, "a whole number in range kept as text", kept);
        fuzz::require(nlohmann::json::parse(kept) == held, "a value kept as another", kept.substr(0, 200));
    }
    const std::string written = eng::Prefs::toJson(contents->values, contents->others);
    fuzz::require(eng::Prefs::parseContents(written) == contents,
                  "what the store writes reads back otherwise");
    return 0;
}
