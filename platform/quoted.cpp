/*
 * Goes through the text byte by byte and copies, backslashes or spells out each one, so `maxChars`
 * counts input bytes and the result can be about four times as long.
 */
#include "platform/quoted.h"

namespace eng {

std::string quoted(std::string_view text, size_t maxChars) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "'";
    for (size_t i = 0; i < text.size() && i < maxChars; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\'':
        case '\\':
            out += '\\';
            out += static_cast<char>(c);
            break;
        default:
            // `c` is unsigned, so bytes from 0x80 up are caught here; 0x1b splits into 1 and b and
            // comes out as \x1b.
            if (c < 0x20 || c >= 0x7f) {
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 0xf];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '\'';
    if (text.size() > maxChars) {
        out += "...";
    }
    return out;
}

} // namespace eng
