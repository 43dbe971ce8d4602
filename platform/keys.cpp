#include "platform/keys.h"

#include <algorithm>
#include <array>

namespace eng::keys {

namespace {

// SDL_Keycode values: a printable key is its lower-case character, the others carry bit 30.
constexpr std::array<Key, 91> kKeys{{
    {"A", 97},
    {"B", 98},
    {"C", 99},
    {"D", 100},
    {"E", 101},
    {"F", 102},
    {"G", 103},
    {"H", 104},
    {"I", 105},
    {"J", 106},
    {"K", 107},
    {"L", 108},
    {"M", 109},
    {"N", 110},
    {"O", 111},
    {"P", 112},
    {"Q", 113},
    {"R", 114},
    {"S", 115},
    {"T", 116},
    {"U", 117},
    {"V", 118},
    {"W", 119},
    {"X", 120},
    {"Y", 121},
    {"Z", 122},
    {"0", 48},
    {"1", 49},
    {"2", 50},
    {"3", 51},
    {"4", 52},
    {"5", 53},
    {"6", 54},
    {"7", 55},
    {"8", 56},
    {"9", 57},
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
    {"'", 39},
    {",", 44},
    {"-", 45},
    {".", 46},
    {"/", 47},
    {";", 59},
    {"=", 61},
    {"[", 91},
    {"\\", 92},
    {"]", 93},
    {"`", 96},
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

int32_t codeOf(std::string_view name) {
    auto it = std::find_if(kKeys.begin(), kKeys.end(), [&](const Key& k) { return k.name == name; });
    return it != kKeys.end() ? it->code : 0;
}

std::string_view nameOf(int32_t code) {
    if (code == 0) {
        return {};
    }
    auto it = std::find_if(kKeys.begin(), kKeys.end(), [&](const Key& k) { return k.code == code; });
    return it != kKeys.end() ? it->name : std::string_view{};
}

const Key* begin() {
    return kKeys.data();
}
const Key* end() {
    return kKeys.data() + kKeys.size();
}

} // namespace eng::keys
