#pragma once
// The keys a player can bind, by the name the faces send ("W", "Up", "Space", ...) and by the integer
// code the preferences store. The codes are SDL's key codes, so the window face and a stored binding
// agree without a second table; the engine itself stays free of SDL.

#include <cstdint>
#include <span>
#include <string_view>

namespace eng::keys {

// 0 for a name the table does not hold.
int32_t codeOf(std::string_view name);
// "" for a code the table does not hold (0 among them: no key).
std::string_view nameOf(int32_t code);

struct Key {
    std::string_view name;
    int32_t code;
};
// Every key of the table, for the faces' own checks.
std::span<const Key> table();

} // namespace eng::keys
