#pragma once
// Text from a file, as a message may show it: between single quotes, with what a terminal would act
// on written out, and cut short, so that a stray control character or a 50 MB word in an input
// script or a catalogue cannot garble or flood standard error.

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// 'text' with control characters, bytes outside ASCII, the quote and the backslash escaped (\n, \t,
// \', \\, \x1b); past `maxChars` characters of `text` it ends in "..." after the closing quote.
std::string quoted(std::string_view text, size_t maxChars = 40);

} // namespace eng
