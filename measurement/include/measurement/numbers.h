// SPDX-License-Identifier: GPL-3.0-or-later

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
    const std::size_t size = text.size();
    // 8-bit readings have one to three digits: read as first, middle and last
    // without a loop.
    if (size - 1 < 3) {
        const auto digit = [](char c) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(c)) - '0';
        };
        const std::uint32_t first = digit(text[0]);
        const std::uint32_t middle = digit(text[size / 2]);
        const std::uint32_t last = digit(text[size - 1]);
        if (first < 10 && middle < 10 && last < 10)
            return static_cast<std::int32_t>(size == 3   ? first * 100 + middle * 10 + last
                                             : size == 2 ? first * 10 + last
                                                         : first);
    } else if (size != 0 && size <= 9) {
        std::int32_t value = 0;
        std::size_t i = 0;
        for (; i < size && text[i] >= '0' && text[i] <= '9'; ++i)
            value = value * 10 + (text[i] - '0');
        if (i == size)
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
