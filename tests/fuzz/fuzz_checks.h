#pragma once
// What every fuzz target asks of a message made from hostile text: short, and nothing in it that a
// terminal would act on.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

// Ends the run (libFuzzer keeps the input that did it) when `ok` is false.
inline void require(bool ok, const char* what, std::string_view detail = {}) {
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s: %.*s\n", what, static_cast<int>(detail.size()),
                     detail.data());
        std::abort();
    }
}

inline void requireShowable(std::string_view message, size_t maxLength) {
    require(message.size() <= maxLength, "a message too long", message.substr(0, 200));
    for (char c : message) {
        const auto u = static_cast<unsigned char>(c);
        require(u >= 0x20 && u < 0x7f, "a raw byte in a message", message.substr(0, 200));
    }
}

} // namespace fuzz
