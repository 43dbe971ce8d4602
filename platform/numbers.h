#pragma once
// Rounding, number text and number parsing in one fixed format (decimal point ".", groups of three
// joined by ","), whatever the machine's language settings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Nearest whole number; an exact half goes to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double roundHalfEven(double v);
int roundHalfEvenToInt(double v); // saturates at the int range; not-a-number gives 0

// "{0:0}": no decimals, halves away from zero (2.5 -> "3").
std::string formatNoDecimals(double v);
// "{0:n0}": no decimals, digits grouped by three with "," (12345 -> "12,345").
std::string formatGrouped(double v);
// Shortest text that reads back as the same float (1 -> "1", 0.5 -> "0.5").
std::string formatShortest(float v);

// Optional white space, optional sign, decimal digits, optional white space; nothing else.
std::optional<int32_t> parseInt(std::string_view text);
// Decimal digits and nothing else (no sign, no white space, no "0x"), up to 2^64 - 1: a count or a
// seed as a person types it.
std::optional<uint64_t> parseWholeNumber(std::string_view text);
// Optional white space and sign, digits with "." as the decimal point, an optional exponent,
// optional white space. No group separators.
std::optional<float> parseFloat(std::string_view text);
// The same in double precision (times in an input script, which must land on the right frame).
std::optional<double> parseDouble(std::string_view text);

} // namespace eng
