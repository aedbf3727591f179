// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>

// How the CSV files write their numbers: '.' as the decimal point, the fewest
// digits that read back as the very same double.
namespace csv {

// Room for the longest text of a double, in the shortest form.
inline constexpr std::size_t longestNumber = 32;

inline char* writeNumber(char* at, double value) { return std::to_chars(at, at + longestNumber, value).ptr; }

// Sample numbers run on by one: whole ones are written as integers (as
// shortest doubles they would read 1e+08 among their neighbours).
inline char* writeSample(char* at, double x) {
    constexpr double exactIntegers = 9007199254740992.0;  // 2^53
    if (std::abs(x) <= exactIntegers && x == std::trunc(x) && !(x == 0 && std::signbit(x)))
        return std::to_chars(at, at + longestNumber, static_cast<std::int64_t>(x)).ptr;
    return writeNumber(at, x);
}

}  // namespace csv
