#pragma once

#include <cstdint>
#include <string_view>

namespace measurement {

// The integer rule for readings: leading blanks (byte 32 only), then either an
// optional sign and decimal digits, or one of the prefixes "$", "x", "X", "0x",
// "0X" and at most 8 significant hex digits read as a 32-bit two's-complement
// pattern. Nothing may follow. Text after a NUL byte is ignored.
// Throws Failure "'<text>' is not a valid integer value".
std::int32_t toInteger(std::string_view text);

// toInteger for the common reading of at most 9 plain digits, inline since it
// runs once per reading of files of millions; anything else goes to the full rule.
inline std::int32_t toReading(std::string_view text) {
    if (!text.empty() && text.size() <= 9) {
        std::int32_t value = 0;
        std::size_t i = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            value = value * 10 + (text[i] - '0');
        if (i == text.size())
            return value;
    }
    return toInteger(text);
}

// The real-number rule for header lines: blanks, optional sign, digits with an
// optional decimalSeparator and fraction, optional exponent, blanks. The value is
// formed in extended precision and rounded to double. The C library's locale plays
// no part: only decimalSeparator decides the separator.
// Throws Failure "'<text>' is not a valid floating point value" for bad text or a
// value beyond the extended range, and "Floating point overflow" for a value
// beyond double's range. Values below double's range become denormal or zero.
double toReal(std::string_view text, char decimalSeparator);

}  // namespace measurement
