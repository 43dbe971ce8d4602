/*
 * Rounds doubles and converts numbers to and from text with the charconv functions or by hand, so
 * no locale plays a part. Integer rounding builds on the double version, grouped text on the
 * ungrouped one, and both real-number parsers share one template. The parsers give nullopt for
 * text they can't take whole, never a partial or clamped value. No state is kept between calls.
 */
#include "platform/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace eng {

double roundHalfEven(double v) {
    // For an infinity, v - f below would be not-a-number and fail both comparisons.
    if (!std::isfinite(v)) {
        return v;
    }
    double f = std::floor(v);
    double diff = v - f;
    if (diff < 0.5) {
        return f;
    }
    if (diff > 0.5) {
        return f + 1.0;
    }
    // An exact half lies between f and f + 1, and one of them is even: -2.5 has f = -3, which is
    // odd, so the result is -2.
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

int roundHalfEvenToInt(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    double r = roundHalfEven(v);
    // Casting a double outside the int range is undefined, so both limits are returned before the
    // cast.
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(r);
}

std::string formatNoDecimals(double v) {
    double r = std::round(v); // halves away from zero
    // -0.4 rounds to -0.0, which compares equal to zero; the assignment drops its sign.
    if (r == 0.0) {
        r = 0.0; // no "-0"
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, 0);
    return {buf, res.ptr};
}

std::string formatGrouped(double v) {
    std::string digits = formatNoDecimals(v);
    bool negative = !digits.empty() && digits[0] == '-';
    std::string body = negative ? digits.substr(1) : digits;
    std::string out;
    int n = static_cast<int>(body.size());
    for (int i = 0; i < n; ++i) {
        out += body[static_cast<size_t>(i)];
        int left = n - 1 - i;
        // Counts the digits still to come: in 12345 three are left after the 2, giving "12,345".
        // The sign was set aside so that it isn't counted.
        if (left > 0 && left % 3 == 0) {
            out += ',';
        }
    }
    return negative ? "-" + out : out;
}

std::string formatShortest(float v) {
    char buf[64];
    // Without a format argument to_chars picks the shorter notation, so 1e10 becomes "1e+10";
    // parseFloat reads that form too.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return {buf, res.ptr};
}

namespace {
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}
} // namespace

std::optional<int32_t> parseInt(std::string_view text) {
    std::string_view s = trim(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // Refuses empty text, a lone sign and a second sign.
    if (s.empty() || s[0] < '0' || s[0] > '9') {
        return std::nullopt;
    }
    int64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // One past the int maximum is let through because "-2147483648" needs it; without the
        // minus, the range test after the loop refuses it. Stopping here also keeps long input
        // from overflowing value.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) {
            return std::nullopt;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

std::optional<uint64_t> parseWholeNumber(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    uint64_t value = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec != std::errc{} || res.ptr != text.data() + text.size()) {
        return std::nullopt; // past 64 bits
    }
    return value;
}

namespace {
template <class T> std::optional<T> parseReal(std::string_view text) {
    std::string_view s = trim(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // from_chars would take "inf" and "nan"; a number here is digits only
    if (s.empty() || !((s[0] >= '0' && s[0] <= '9') || s[0] == '.')) {
        return std::nullopt;
    }
    T value = 0;
    // The sign was taken off by hand because from_chars accepts no "+". A lone "." gets this far
    // and fails here, and the end check refuses leftovers, as in "1,5".
    auto res = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (res.ec != std::errc{} || res.ptr != s.data() + s.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}
} // namespace

std::optional<float> parseFloat(std::string_view text) {
    return parseReal<float>(text);
}
std::optional<double> parseDouble(std::string_view text) {
    return parseReal<double>(text);
}

} // namespace eng
