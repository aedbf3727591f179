// SPDX-License-Identifier: GPL-3.0-or-later

// The 64-byte form of the reading scan, with AVX-512 (BW, VBMI2): chosen at
// run time where the processor has it (reading_scanner.h).
#include "measurement/reading_scanner.h"

#if defined(__x86_64__)

#include <bit>
#include <cstdint>

#include <immintrin.h>

namespace measurement {

namespace {

// Inlined into the scan, at every optimisation level, so that its vectors
// never cross into code built without AVX-512.
#define MEMBACA_INLINED [[gnu::always_inline]] inline

// Blocks of 64 bytes with AVX-512: the findings are bit masks already, and
// the values of a block's plain lines are packed to the front in one step.
#define MEMBACA_AVX512 [[gnu::target("avx512f,avx512bw,avx512vbmi2,popcnt")]]

// `now` moved up by n bits, the top n bits of `before` (the block before) below.
template <int n>
MEMBACA_INLINED std::uint64_t backBy(std::uint64_t now, std::uint64_t before) {
    return now << n | before >> (64 - n);
}

// weight x modulo 256 for the digit values x, in each 16-byte lane.
template <int weight>
struct DigitProducts {
    alignas(64) std::uint8_t bytes[64];
    constexpr DigitProducts() : bytes{} {
        for (int i = 0; i < 64; ++i)
            bytes[i] = static_cast<std::uint8_t>(i % 16 < 10 ? weight * (i % 16) % 256 : 0);
    }
};
constexpr DigitProducts<10> tensProducts;
constexpr DigitProducts<100> hundredsProducts;

// Lane i: the low byte of the reading whose last digit is at at[i], were its
// line plain and its tens and hundreds kept where the masks say.
MEMBACA_AVX512 MEMBACA_INLINED __m512i plainValues512(const char* at, std::uint64_t keepTens,
                                                      std::uint64_t keepHundreds) {
    // A digit's low four bits index the products; bit 7 is clear.
    const __m512i ones = _mm512_and_si512(_mm512_loadu_si512(at), _mm512_set1_epi8(0x0F));
    const __m512i tens = _mm512_maskz_shuffle_epi8(keepTens, _mm512_load_si512(tensProducts.bytes),
                                                   _mm512_loadu_si512(at - 1));
    const __m512i hundreds = _mm512_maskz_shuffle_epi8(
        keepHundreds, _mm512_load_si512(hundredsProducts.bytes), _mm512_loadu_si512(at - 2));
    return _mm512_add_epi8(ones, _mm512_add_epi8(tens, hundreds));
}

}  // namespace

// The same rules as scanWith, on whole 64-bit masks: bit i of a mask is byte
// i of the block, and the masks of the block before give the bits shifted in.
MEMBACA_AVX512 PlainScan scanPlainReadingsAvx512(const char* begin, const char* end, std::uint8_t* lowBytes,
                                                 std::size_t capacity) {
    constexpr std::size_t width = 64;
    std::uint64_t lineFeedsBefore = std::uint64_t{1} << 63;  // begin starts a line
    std::uint64_t carriageReturnsBefore = 0;
    std::uint64_t digitsBefore = 0;
    std::uint64_t afterDigitsBefore = 0;
    const char* lineStart = begin;
    std::size_t count = 0;
    alignas(64) std::uint8_t values[width];
    for (const char* block = begin; block < end; block += width) {
        const __m512i bytes = _mm512_loadu_si512(block);
        std::uint64_t lf = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\n'));
        if (const auto inData = static_cast<std::size_t>(end - block); inData < width)
            lf &= (std::uint64_t{1} << inData) - 1;
        const std::uint64_t cr = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\r'));
        const std::uint64_t digit =
            _mm512_cmple_epu8_mask(_mm512_sub_epi8(bytes, _mm512_set1_epi8('0')), _mm512_set1_epi8(9));
        const std::uint64_t lf1 = backBy<1>(lf, lineFeedsBefore);
        const std::uint64_t lf2 = backBy<2>(lf, lineFeedsBefore);
        const std::uint64_t lf3 = backBy<3>(lf, lineFeedsBefore);
        // Bit i: one to three digits end at byte i, and a LF lies before them.
        const std::uint64_t afterDigits =
            digit & (lf1 | (backBy<1>(digit, digitsBefore) & (lf2 | (backBy<2>(digit, digitsBefore) & lf3))));
        const std::uint64_t cr1 = backBy<1>(cr, carriageReturnsBefore);
        const std::uint64_t plainLf = lf & backBy<1>(afterDigits, afterDigitsBefore);
        const std::uint64_t plainCrLf = lf & cr1 & backBy<2>(afterDigits, afterDigitsBefore);
        const std::uint64_t lfBefore = lineFeedsBefore;
        lineFeedsBefore = lf;
        carriageReturnsBefore = cr;
        digitsBefore = digit;
        afterDigitsBefore = afterDigits;
        if (lf == 0)
            continue;

        __m512i lineValues = plainValues512(block - 1, ~lf2, ~(lf2 | lf3));
        if (plainCrLf != 0) {
            const std::uint64_t lf4 = backBy<4>(lf, lfBefore);
            lineValues =
                _mm512_mask_blend_epi8(cr1, lineValues, plainValues512(block - 2, ~lf3, ~(lf3 | lf4)));
        }
        if (lf == (plainLf | plainCrLf) && capacity - count >= width) {
            // The common block: nothing to check line by line.
            _mm512_storeu_si512(lowBytes + count, _mm512_maskz_compress_epi8(lf, lineValues));
            count += static_cast<std::size_t>(std::popcount(lf));
            lineStart = block + (63 - std::countl_zero(lf)) + 1;
            continue;
        }
        _mm512_store_si512(values, lineValues);
        for (std::uint64_t ends = lf; ends != 0; ends &= ends - 1) {
            const int at = std::countr_zero(ends);
            if (((plainLf | plainCrLf) >> at & 1) == 0 || count == capacity)
                return {lineStart, count};
            lowBytes[count++] = values[at];
            lineStart = block + at + 1;
        }
    }
    return {lineStart, count};
}

}  // namespace measurement

#endif
