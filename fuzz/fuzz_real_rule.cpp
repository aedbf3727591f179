// SPDX-License-Identifier: GPL-3.0-or-later

// The real-number rule against a hand check of its grammar. The first input
// byte picks the separator (odd: comma, even: point; the seeds use 'c' and
// 'p'), the rest is the text. Accepted texts must follow the grammar and give
// a finite value equal to strtold of the same number written plainly, rounded
// to double; rejected texts must fail with one of the two messages, the
// overflow one only for texts that follow the grammar.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "measurement/numbers.h"
#include "membaca/failure.h"
#include "property.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a run of decimal digits, capped at 10000 (more than any exponent
// the rule allows).
int cappedValue(std::string_view digits) {
    int value = 0;
    for (const char c : digits)
        value = std::min(value * 10 + (c - '0'), 10000);
    return value;
}

// The text as a plain "C" number ("-0.5", "12.e+3"), or nullopt when it breaks
// the grammar.
std::optional<std::string> plainNumber(std::string_view text, char separator) {
    text = text.substr(0, text.find('\0'));
    const std::size_t n = text.size();
    auto digitsFrom = [&](std::size_t i) {
        while (i < n && isDigit(text[i]))
            ++i;
        return i;
    };

    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos)
        return std::nullopt;
    std::string number;
    if (text[i] == '+' || text[i] == '-')
        number += text[i++];
    const std::size_t integerEnd = digitsFrom(i);
    const std::string_view integer = text.substr(i, integerEnd - i);
    i = integerEnd;
    const bool hasSeparator = i < n && text[i] == separator;
    std::string_view fraction;
    if (hasSeparator) {
        const std::size_t fractionEnd = digitsFrom(i + 1);
        fraction = text.substr(i + 1, fractionEnd - i - 1);
        i = fractionEnd;
    }
    if (integer.empty() && !hasSeparator)
        return std::nullopt;
    number += integer.empty() ? std::string("0") : std::string(integer);
    number += '.';
    number += fraction;

    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        char sign = '+';
        if (i < n && (text[i] == '+' || text[i] == '-'))
            sign = text[i++];
        const std::size_t exponentEnd = digitsFrom(i);
        const std::string_view exponent = text.substr(i, exponentEnd - i);
        // Digits are taken while the exponent is below 500, and the value of
        // a digit run only grows, so the whole run is taken exactly when the
        // run without its last digit is below 500.
        if (!exponent.empty() && cappedValue(exponent.substr(0, exponent.size() - 1)) >= 500)
            return std::nullopt;
        number += 'e';
        number += sign;
        number += std::to_string(cappedValue(exponent));
        i = exponentEnd;
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        return std::nullopt;
    return number;
}

bool sameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string shown(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const char separator = (data[0] & 1) ? ',' : '.';
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view text = input.substr(1);

    const std::optional<std::string> number = plainNumber(text, separator);
    // The process keeps the "C" locale, so strtold reads the point.
    const long double extended = number ? std::strtold(number->c_str(), nullptr) : 0.0L;
    const bool beyondExtended = number && std::isinf(extended);
    const bool beyondDouble = number && !beyondExtended && std::isinf(static_cast<double>(extended));

    try {
        const double value = measurement::toReal(text, separator);
        if (!number)
            fuzz::violated("accepted as " + shown(value) + ", the grammar rejects it", input);
        if (!std::isfinite(value))
            fuzz::violated("accepted as the non-finite " + shown(value), input);
        if (beyondExtended || beyondDouble)
            fuzz::violated("accepted as " + shown(value) + ", but " + *number + " is beyond double", input);
        const auto expected = static_cast<double>(extended);
        if (!sameDouble(value, expected))
            fuzz::violated(
                "read as " + shown(value) + ", strtold of " + *number + " gives " + shown(expected), input);
    } catch (const membaca::Failure& failure) {
        const std::string_view message = failure.what();
        const std::string invalid = "'" + std::string(text) + "' is not a valid floating point value";
        if (message == "Floating point overflow") {
            if (!beyondDouble)
                fuzz::violated("overflow for a text that is " + (number ? *number + " within double" : "bad"),
                               input);
        } else if (message == fuzz::visiblePart(invalid)) {
            if (number && !beyondExtended)
                fuzz::violated("rejected, but the grammar reads it as " + *number, input);
        } else {
            fuzz::violated("wrong message \"" + fuzz::escaped(message) + "\"", input);
        }
    }
    return 0;
}
