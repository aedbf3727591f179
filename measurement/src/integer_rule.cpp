// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <optional>
#include <string>

#include "measurement/numbers.h"
#include "membaca/failure.h"

namespace measurement {
namespace {

// Turns the text of a reading into a signed 32-bit integer, or throws a failure quoting it.
// toInteger trims the text and picks a base from its prefix; the two readers return nullopt for
// empty, malformed or oversized digits, so the throw happens in one place.
[[noreturn]] void reject(std::string_view text) {
    throw membaca::quotingFailure(text, " is not a valid integer value");
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::int32_t> readHex(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits) {
        const int digit = hexDigitValue(c);
        // A value above 0x0FFFFFFF would push a ninth significant digit out.
        if (digit < 0 || value > 0x0FFFFFFFu)
            return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    // The 32 bits are kept as they are, so FFFFFFFF gives -1 and 80000000 gives -2147483648.
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> readDecimal(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    // Magnitudes are gathered unsigned so that -2147483648 needs no special case.
    const std::uint32_t limit = negative ? 2147483648u : 2147483647u;
    std::uint32_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const auto digit = static_cast<std::uint32_t>(c - '0');
        // Tested before multiplying, so magnitude never passes limit: after 214748364, a digit 8
        // is refused for a positive number (2147483639 / 10 = 214748363) but accepted for a
        // negative one.
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

}  // namespace

std::int32_t toInteger(std::string_view given) {
    std::string_view text = given.substr(0, given.find('\0'));
    // Text of spaces alone gives npos, which min cuts to the length; the empty rest is then
    // refused by readDecimal. Trailing spaces stay and are refused too.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));

    std::optional<std::int32_t> value;
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
        value = readHex(text.substr(1));
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        value = readHex(text.substr(2));
    } else {
        // A sign is taken only here, so "-$5" fails at the '$'.
        value = readDecimal(text);
    }
    if (!value)
        reject(given);
    return *value;
}

}  // namespace measurement
