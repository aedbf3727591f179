// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>

namespace measurement {

// The fast path of a Load: finds the ends of plain reading lines and converts
// them in the same pass over the bytes, 64, 32, 16 or 8 at a time. A plain line is
// one to three decimal digits ended by LF or CR LF; every other line (signs,
// blanks, hexadecimal, lone CR, Ctrl-Z, more digits, bad text) is left to the
// caller, which reads it by the full rules. A plain line's reading is its
// decimal value, so its low byte is that value modulo 256.

// Readable bytes that the scan may load past `end` and before `begin`. Their
// values do not change the result, except that the byte just before `begin`
// must be a LF: the one that ends the line before, or padding.
inline constexpr std::size_t scanPaddingAfter = 64;
inline constexpr std::size_t scanPaddingBefore = 4;

struct PlainScan {
    const char* stop;      // the start of the first line not converted
    std::size_t readings;  // how many low bytes were written
};

// Converts the plain lines from `begin`, which must start a line, writing each
// reading's low byte to lowBytes, at most `capacity` of them. Stops before the
// first line that is not plain, or whose terminator is not before `end`, or
// once `capacity` readings are written. lowBytes must have room for `capacity`
// bytes: past the readings returned, the scan may write any of them.
PlainScan scanPlainReadings(const char* begin, const char* end, std::uint8_t* lowBytes, std::size_t capacity);

// The same, 8 bytes at a time in plain C++ (every CPU), 16 at a time with SSE2,
// 32 with AVX2 and 64 with AVX-512 (x86-64 only; AVX2 only where
// avx2Supported(), AVX-512 where avx512Supported(), in platform_cpu.h).
// scanPlainReadings uses the widest this CPU has; all give the same result.
PlainScan scanPlainReadingsPortable(const char* begin, const char* end, std::uint8_t* lowBytes,
                                    std::size_t capacity);
#if defined(__x86_64__)
PlainScan scanPlainReadingsSse2(const char* begin, const char* end, std::uint8_t* lowBytes,
                                std::size_t capacity);
PlainScan scanPlainReadingsAvx2(const char* begin, const char* end, std::uint8_t* lowBytes,
                                std::size_t capacity);
PlainScan scanPlainReadingsAvx512(const char* begin, const char* end, std::uint8_t* lowBytes,
                                  std::size_t capacity);
#endif

}  // namespace measurement
