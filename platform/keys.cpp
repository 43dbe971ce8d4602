/*
 * Looks keys up by name or by code in one constant table, reading it from the top until an entry
 * matches. A missing name or code gives an empty answer, not an error: 0 from one lookup, an empty
 * view from the other. The two fit together, since no entry has the code 0. Names and codes each
 * stand once in the table, so a name turned into its code and back comes out unchanged.
 */
#include "platform/keys.h"

#include <algorithm>
#include <array>

namespace eng::keys {

namespace {

// SDL_Keycode values: a printable key is its lower-case character, the others carry bit 30.
constexpr std::array<Key, 91> kKeys{{
    {"A", 'a'},
    {"B", 'b'},
    {"C", 'c'},
    {"D", 'd'},
    {"E", 'e'},
    {"F", 'f'},
    {"G", 'g'},
    {"H", 'h'},
    {"I", 'i'},
    {"J", 'j'},
    {"K", 'k'},
    {"L", 'l'},
    {"M", 'm'},
    {"N", 'n'},
    {"O", 'o'},
    {"P", 'p'},
    {"Q", 'q'},
    {"R", 'r'},
    {"S", 's'},
    {"T", 't'},
    {"U", 'u'},
    {"V", 'v'},
    {"W", 'w'},
    {"X", 'x'},
    {"Y", 'y'},
    {"Z", 'z'},
    {"0", '0'},
    {"1", '1'},
    {"2", '2'},
    {"3", '3'},
    {"4", '4'},
    {"5", '5'},
    {"6", '6'},
    {"7", '7'},
    {"8", '8'},
    {"9", '9'},
    {"F1", 0x4000003A},
    {"F2", 0x4000003B},
    {"F3", 0x4000003C},
    {"F4", 0x4000003D},
    {"F5", 0x4000003E},
    {"F6", 0x4000003F},
    {"F7", 0x40000040},
    {"F8", 0x40000041},
    {"F9", 0x40000042},
    {"F10", 0x40000043},
    {"F11", 0x40000044},
    {"F12", 0x40000045},
    {"Right", 0x4000004F},
    {"Left", 0x40000050},
    {"Down", 0x40000051},
    {"Up", 0x40000052},
    {"Return", 13},
    {"Escape", 27},
    {"Backspace", 8},
    {"Tab", 9},
    {"Space", 32},
    {"Delete", 127},
    {"'", '\''},
    {",", ','},
    {"-", '-'},
    {".", '.'},
    {"/", '/'},
    {";", ';'},
    {"=", '='},
    {"[", '['},
    {"\\", '\\'},
    {"]", ']'},
    {"`", '`'},
    {"Pause", 0x40000048},
    {"Insert", 0x40000049},
    {"Home", 0x4000004A},
    {"PageUp", 0x4000004B},
    {"End", 0x4000004D},
    {"PageDown", 0x4000004E},
    {"Keypad 1", 0x40000059},
    {"Keypad 2", 0x4000005A},
    {"Keypad 3", 0x4000005B},
    {"Keypad 4", 0x4000005C},
    {"Keypad 5", 0x4000005D},
    {"Keypad 6", 0x4000005E},
    {"Keypad 7", 0x4000005F},
    {"Keypad 8", 0x40000060},
    {"Keypad 9", 0x40000061},
    {"Keypad 0", 0x40000062},
    {"Left Ctrl", 0x400000E0},
    {"Left Shift", 0x400000E1},
    {"Left Alt", 0x400000E2},
    {"Right Ctrl", 0x400000E4},
    {"Right Shift", 0x400000E5},
    {"Right Alt", 0x400000E6},
}};

} // namespace

// The match is exact, case included: "W" gives 119, "w" gives 0.
int32_t codeOf(std::string_view name) {
    auto it = std::find_if(kKeys.begin(), kKeys.end(), [&](const Key& k) { return k.name == name; });
    return it != kKeys.end() ? it->code : 0;
}

std::string_view nameOf(int32_t code) {
    // No entry has the code 0, so this only saves the search.
    if (code == 0) {
        return {};
    }
    auto it = std::find_if(kKeys.begin(), kKeys.end(), [&](const Key& k) { return k.code == code; });
    return it != kKeys.end() ? it->name : std::string_view{};
}

// A view of the table in its own order, not a copy; it stays valid while the program runs, as do
// the names in it.
std::span<const Key> table() {
    return kKeys;
}

} // namespace eng::keys
