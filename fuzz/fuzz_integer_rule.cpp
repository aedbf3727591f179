// SPDX-License-Identifier: GPL-3.0-or-later

// The integer rule against a second, plain reading of the same text: both
// must accept the same texts with the same values, and a rejection must name
// the whole text. The fast path toReading must agree with the full rule.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "measurement/numbers.h"
#include "membaca/failure.h"
#include "property.h"

namespace {

constexpr std::string_view hexDigits = "0123456789abcdefABCDEF";

std::optional<std::int32_t> referenceDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Capped far outside the 32-bit range so that long texts cannot overflow.
        value = std::min(value * 10 + (c - '0'), 1LL << 40);
    }
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> referenceHex(std::string_view digits) {
    if (digits.empty() || digits.find_first_not_of(hexDigits) != std::string_view::npos)
        return std::nullopt;
    const auto firstSignificant = digits.find_first_not_of('0');
    const std::string significant(
        firstSignificant == std::string_view::npos ? "" : digits.substr(firstSignificant));
    if (significant.size() > 8)
        return std::nullopt;
    const auto pattern = static_cast<std::uint32_t>(std::strtoul(significant.c_str(), nullptr, 16));
    return static_cast<std::int32_t>(pattern);
}

std::optional<std::int32_t> reference(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (text.starts_with("0x") || text.starts_with("0X"))
        return referenceHex(text.substr(2));
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
        return referenceHex(text.substr(1));
    return referenceDecimal(text);
}

// The outcome of one of the two readings: the value, or the failure's message.
template <typename Read>
std::string outcome(Read read, std::string_view text) {
    try {
        return std::to_string(read(text));
    } catch (const membaca::Failure& failure) {
        return failure.what();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = reference(text);
    const std::string integer = outcome(measurement::toInteger, text);
    const std::string message = "'" + std::string(text) + "' is not a valid integer value";
    if (!expected && integer != fuzz::visiblePart(message))
        fuzz::violated("gave \"" + fuzz::escaped(integer) + "\", the reference rejects it", text);
    if (expected && integer != std::to_string(*expected))
        fuzz::violated(
            "gave \"" + fuzz::escaped(integer) + "\", the reference reads " + std::to_string(*expected),
            text);
    const std::string reading = outcome(measurement::toReading, text);
    if (reading != integer)
        fuzz::violated(
            "toReading gave \"" + fuzz::escaped(reading) + "\", toInteger \"" + fuzz::escaped(integer) + "\"",
            text);
    return 0;
}
