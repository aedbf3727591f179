// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/reading_scanner.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "measurement/platform_cpu.h"

namespace measurement {
namespace {

static_assert(std::endian::native == std::endian::little, "bytes are found by their place in a word");

// The generic parts are inlined into each variant, at every optimisation
// level: the AVX2 variant's vectors must not cross into code built without it.
#define MEMBACA_INLINED [[gnu::always_inline]] inline

// The scan is written once over a vector of bytes, Bytes, which offers
// load/store, byte compares giving 0xFF or 0, bitAnd, bitOr, select, bytewise add
// modulo 256, bits() gathering each byte's high bit, times<weight>(digits,
// skipped): weight times each digit's value modulo 256, 0 where skipped is
// 0xFF, and pick(values, bits, to): values[i] for each bit i of bits, in
// order, to `to` (which has room for a block's width), returning how many.

// weight x modulo 256 for digits x, by shifts that keep every bit in its byte:
// 10 x = 8 x + 2 x, 100 x = 64 x + 32 x + 4 x, where 64 x and 32 x only count
// modulo 256, so only the low two and three bits of x are shifted that far.
template <int weight, class Bytes>
MEMBACA_INLINED Bytes timesByShifts(Bytes digits, Bytes skipped) {
    const Bytes x = Bytes::bitAnd(Bytes::bitAnd(digits, Bytes::splat(0x0F)), Bytes::bitNot(skipped));
    if constexpr (weight == 10)
        return Bytes::add(Bytes::template shiftLeft<3>(x), Bytes::template shiftLeft<1>(x));
    else
        return Bytes::add(Bytes::add(Bytes::template shiftLeft<6>(Bytes::bitAnd(x, Bytes::splat(3))),
                                     Bytes::template shiftLeft<5>(Bytes::bitAnd(x, Bytes::splat(7)))),
                          Bytes::template shiftLeft<2>(x));
}

// Lane i: the low byte of the reading whose last digit is at block - 1 + i,
// were its line plain. Then the byte before its first digit is the LF of the
// line before, so its digits are the one to three bytes before the first LF
// going back.
template <class Bytes>
MEMBACA_INLINED Bytes plainValues(const char* block) {
    const Bytes ones = Bytes::load(block - 1);
    const Bytes tens = Bytes::load(block - 2);
    const Bytes hundreds = Bytes::load(block - 3);
    const Bytes noTens = Bytes::equal(tens, '\n');
    const Bytes noHundreds = Bytes::bitOr(noTens, Bytes::equal(hundreds, '\n'));
    return Bytes::add(Bytes::bitAnd(ones, Bytes::splat(0x0F)),
                      Bytes::add(Bytes::template times<10>(tens, noTens),
                                 Bytes::template times<100>(hundreds, noHundreds)));
}

// values[i] for each bit i of `bits`, in order, to `to`; returns how many.
MEMBACA_INLINED std::size_t pickOneByOne(const std::uint8_t* values, std::uint32_t bits, std::uint8_t* to) {
    std::size_t count = 0;
    for (; bits != 0; bits &= bits - 1)
        to[count++] = values[std::countr_zero(bits)];
    return count;
}

// The scan for blocks of Bytes::width bytes. The bit masks of the 32 bytes
// before a block are kept below its own (bit 31 is the byte just before it),
// so that a line's pattern is checked across a block boundary.
template <class Bytes>
MEMBACA_INLINED PlainScan scanWith(const char* begin, const char* end, std::uint8_t* lowBytes,
                                   std::size_t capacity) {
    constexpr std::size_t width = Bytes::width;
    std::uint64_t lineFeedsBefore = std::uint64_t{1} << 31;  // begin starts a line
    std::uint64_t carriageReturnsBefore = 0;
    std::uint64_t digitsBefore = 0;
    const char* lineStart = begin;
    std::size_t count = 0;
    alignas(32) std::uint8_t values[width];
    for (const char* block = begin; block < end; block += width) {
        const Bytes bytes = Bytes::load(block);
        std::uint32_t lineFeedBits = Bytes::bits(Bytes::equal(bytes, '\n'));
        if (const auto inData = static_cast<std::size_t>(end - block); inData < width)
            lineFeedBits &= (std::uint32_t{1} << inData) - 1;
        const std::uint64_t lf = lineFeedsBefore | std::uint64_t{lineFeedBits} << 32;
        const std::uint64_t cr = carriageReturnsBefore | std::uint64_t{Bytes::bits(Bytes::equal(bytes, '\r'))}
                                                             << 32;
        const std::uint64_t digit = digitsBefore | std::uint64_t{Bytes::bits(Bytes::isDigit(bytes))} << 32;
        lineFeedsBefore = lf >> width & 0xFFFFFFFF;
        carriageReturnsBefore = cr >> width & 0xFFFFFFFF;
        digitsBefore = digit >> width & 0xFFFFFFFF;
        if (lineFeedBits == 0)
            continue;

        // A LF ends a plain line when one to three digits, and maybe a CR,
        // lie between it and the LF before.
        const std::uint64_t afterDigits =
            digit & ((lf << 1) | ((digit << 1) & ((lf << 2) | ((digit << 2) & (lf << 3)))));
        const auto plainLf = static_cast<std::uint32_t>((lf & (afterDigits << 1)) >> 32);
        const auto plainCrLf = static_cast<std::uint32_t>((lf & (cr << 1) & (afterDigits << 2)) >> 32);
        // At each LF, the value of the line it ends; a CR LF line's digits
        // end a byte earlier.
        Bytes lineValues = plainValues<Bytes>(block);
        if (plainCrLf != 0)
            lineValues = Bytes::select(Bytes::equal(Bytes::load(block - 1), '\r'),
                                       plainValues<Bytes>(block - 1), lineValues);
        Bytes::store(values, lineValues);
        if (lineFeedBits == (plainLf | plainCrLf) && capacity - count >= width) {
            // The common block: nothing to check line by line.
            count += Bytes::pick(values, lineFeedBits, lowBytes + count);
            lineStart = block + (31 - std::countl_zero(lineFeedBits)) + 1;
            continue;
        }
        for (std::uint32_t ends = lineFeedBits; ends != 0; ends &= ends - 1) {
            const int at = std::countr_zero(ends);
            if (((plainLf | plainCrLf) >> at & 1) == 0 || count == capacity)
                return {lineStart, count};
            lowBytes[count++] = values[at];
            lineStart = block + at + 1;
        }
    }
    return {lineStart, count};
}

// Eight bytes in a word. Each finding is first a byte's high bit, exact for
// every byte as no carry or borrow crosses from one byte to the next.
struct PortableBytes {
    static constexpr std::size_t width = 8;
    static constexpr std::uint64_t ones = 0x0101010101010101;
    static constexpr std::uint64_t highBits = 0x8080808080808080;

    std::uint64_t word;

    static PortableBytes load(const char* at) {
        PortableBytes bytes;
        std::memcpy(&bytes.word, at, sizeof bytes.word);
        return bytes;
    }
    static void store(std::uint8_t* at, PortableBytes bytes) {
        std::memcpy(at, &bytes.word, sizeof bytes.word);
    }
    static PortableBytes splat(std::uint8_t byte) { return {ones * byte}; }
    static PortableBytes wholeBytes(std::uint64_t high) { return {(high >> 7) * 0xFF}; }
    static PortableBytes equal(PortableBytes bytes, char byte) {
        const std::uint64_t differences = bytes.word ^ (ones * static_cast<unsigned char>(byte));
        return wholeBytes(~(((differences & ~highBits) + ~highBits) | differences | ~highBits));
    }
    static PortableBytes isDigit(PortableBytes bytes) {
        // With the high bit set, subtracting cannot borrow from the next byte.
        const std::uint64_t atLeastZero = (bytes.word | highBits) - ones * '0';
        const std::uint64_t pastNine = (bytes.word | highBits) - ones * ('9' + 1);
        return wholeBytes(~bytes.word & atLeastZero & ~pastNine & highBits);
    }
    static PortableBytes bitAnd(PortableBytes a, PortableBytes b) { return {a.word & b.word}; }
    static PortableBytes bitOr(PortableBytes a, PortableBytes b) { return {a.word | b.word}; }
    static PortableBytes bitNot(PortableBytes a) { return {~a.word}; }
    static PortableBytes select(PortableBytes mask, PortableBytes a, PortableBytes b) {
        return {(a.word & mask.word) | (b.word & ~mask.word)};
    }
    static PortableBytes add(PortableBytes a, PortableBytes b) {
        return {((a.word & ~highBits) + (b.word & ~highBits)) ^ ((a.word ^ b.word) & highBits)};
    }
    template <int bits>
    static PortableBytes shiftLeft(PortableBytes bytes) {
        return {bytes.word << bits};
    }
    template <int weight>
    static PortableBytes times(PortableBytes digits, PortableBytes skipped) {
        return timesByShifts<weight>(digits, skipped);
    }
    static std::size_t pick(const std::uint8_t* values, std::uint32_t bits, std::uint8_t* to) {
        return pickOneByOne(values, bits, to);
    }
    // The products land on distinct bits, so the high bits gather into the top byte.
    static std::uint32_t bits(PortableBytes mask) {
        return static_cast<std::uint32_t>(((mask.word & highBits) * 0x0002040810204081) >> 56);
    }
};

#if defined(__x86_64__)

struct Sse2Bytes {
    static constexpr std::size_t width = 16;

    __m128i vector;

    static Sse2Bytes load(const char* at) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))}; }
    static void store(std::uint8_t* at, Sse2Bytes bytes) {
        _mm_store_si128(reinterpret_cast<__m128i*>(at), bytes.vector);
    }
    static Sse2Bytes splat(std::uint8_t byte) { return {_mm_set1_epi8(static_cast<char>(byte))}; }
    static Sse2Bytes equal(Sse2Bytes bytes, char byte) {
        return {_mm_cmpeq_epi8(bytes.vector, _mm_set1_epi8(byte))};
    }
    static Sse2Bytes isDigit(Sse2Bytes bytes) {
        const __m128i aboveZero = _mm_sub_epi8(bytes.vector, _mm_set1_epi8('0'));
        return {_mm_cmpeq_epi8(_mm_min_epu8(aboveZero, _mm_set1_epi8(9)), aboveZero)};
    }
    static Sse2Bytes bitAnd(Sse2Bytes a, Sse2Bytes b) { return {_mm_and_si128(a.vector, b.vector)}; }
    static Sse2Bytes bitOr(Sse2Bytes a, Sse2Bytes b) { return {_mm_or_si128(a.vector, b.vector)}; }
    static Sse2Bytes bitNot(Sse2Bytes a) { return {_mm_xor_si128(a.vector, _mm_set1_epi8(-1))}; }
    static Sse2Bytes select(Sse2Bytes mask, Sse2Bytes a, Sse2Bytes b) {
        return {_mm_or_si128(_mm_and_si128(mask.vector, a.vector), _mm_andnot_si128(mask.vector, b.vector))};
    }
    static Sse2Bytes add(Sse2Bytes a, Sse2Bytes b) { return {_mm_add_epi8(a.vector, b.vector)}; }
    template <int bits>
    static Sse2Bytes shiftLeft(Sse2Bytes bytes) {
        return {_mm_slli_epi16(bytes.vector, bits)};
    }
    template <int weight>
    static Sse2Bytes times(Sse2Bytes digits, Sse2Bytes skipped) {
        return timesByShifts<weight>(digits, skipped);
    }
    static std::size_t pick(const std::uint8_t* values, std::uint32_t bits, std::uint8_t* to) {
        return pickOneByOne(values, bits, to);
    }
    static std::uint32_t bits(Sse2Bytes mask) {
        return static_cast<std::uint32_t>(_mm_movemask_epi8(mask.vector));
    }
};

#define MEMBACA_AVX2 [[gnu::target("avx2,popcnt")]]

// For each 8-bit mask, the shuffle that moves the bytes of its set bits, in
// order, to the front.
struct PickShuffles {
    alignas(8) std::uint8_t indexes[256][8];
    constexpr PickShuffles() : indexes{} {
        for (unsigned mask = 0; mask < 256; ++mask) {
            unsigned count = 0;
            for (unsigned bit = 0; bit < 8; ++bit)
                if (mask >> bit & 1)
                    indexes[mask][count++] = static_cast<std::uint8_t>(bit);
        }
    }
};
constexpr PickShuffles pickShuffles;

struct Avx2Bytes {
    static constexpr std::size_t width = 32;

    __m256i vector;

    MEMBACA_AVX2 static Avx2Bytes load(const char* at) {
        return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at))};
    }
    MEMBACA_AVX2 static void store(std::uint8_t* at, Avx2Bytes bytes) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), bytes.vector);
    }
    MEMBACA_AVX2 static Avx2Bytes splat(std::uint8_t byte) {
        return {_mm256_set1_epi8(static_cast<char>(byte))};
    }
    MEMBACA_AVX2 static Avx2Bytes equal(Avx2Bytes bytes, char byte) {
        return {_mm256_cmpeq_epi8(bytes.vector, _mm256_set1_epi8(byte))};
    }
    MEMBACA_AVX2 static Avx2Bytes isDigit(Avx2Bytes bytes) {
        const __m256i aboveZero = _mm256_sub_epi8(bytes.vector, _mm256_set1_epi8('0'));
        return {_mm256_cmpeq_epi8(_mm256_min_epu8(aboveZero, _mm256_set1_epi8(9)), aboveZero)};
    }
    MEMBACA_AVX2 static Avx2Bytes bitAnd(Avx2Bytes a, Avx2Bytes b) {
        return {_mm256_and_si256(a.vector, b.vector)};
    }
    MEMBACA_AVX2 static Avx2Bytes bitOr(Avx2Bytes a, Avx2Bytes b) {
        return {_mm256_or_si256(a.vector, b.vector)};
    }
    MEMBACA_AVX2 static Avx2Bytes select(Avx2Bytes mask, Avx2Bytes a, Avx2Bytes b) {
        return {_mm256_blendv_epi8(b.vector, a.vector, mask.vector)};
    }
    MEMBACA_AVX2 static Avx2Bytes add(Avx2Bytes a, Avx2Bytes b) {
        return {_mm256_add_epi8(a.vector, b.vector)};
    }
    // A digit's low four bits are its value: a table lookup gives the product,
    // and a lane whose index has its high bit set gives 0.
    template <int weight>
    MEMBACA_AVX2 static Avx2Bytes times(Avx2Bytes digits, Avx2Bytes skipped) {
        const auto product = [](int x) { return static_cast<char>(weight * x % 256); };
        const __m256i products = _mm256_setr_epi8(
            product(0), product(1), product(2), product(3), product(4), product(5), product(6), product(7),
            product(8), product(9), 0, 0, 0, 0, 0, 0, product(0), product(1), product(2), product(3),
            product(4), product(5), product(6), product(7), product(8), product(9), 0, 0, 0, 0, 0, 0);
        return {_mm256_shuffle_epi8(products, _mm256_or_si256(digits.vector, skipped.vector))};
    }
    MEMBACA_AVX2 static std::uint32_t bits(Avx2Bytes mask) {
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(mask.vector));
    }
    // Eight values at a time, through the shuffle for their bits: no branch
    // on how many lines a block holds.
    MEMBACA_AVX2 static std::size_t pick(const std::uint8_t* values, std::uint32_t bits, std::uint8_t* to) {
        std::size_t count = 0;
        for (int group = 0; group < 4; ++group, bits >>= 8) {
            const std::uint32_t groupBits = bits & 0xFF;
            const __m128i groupValues = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(values + 8 * group));
            const __m128i shuffle =
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pickShuffles.indexes[groupBits]));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to + count), _mm_shuffle_epi8(groupValues, shuffle));
            count += static_cast<std::size_t>(std::popcount(groupBits));
        }
        return count;
    }
};

#endif

}  // namespace

PlainScan scanPlainReadingsPortable(const char* begin, const char* end, std::uint8_t* lowBytes,
                                    std::size_t capacity) {
    return scanWith<PortableBytes>(begin, end, lowBytes, capacity);
}

#if defined(__x86_64__)

PlainScan scanPlainReadingsSse2(const char* begin, const char* end, std::uint8_t* lowBytes,
                                std::size_t capacity) {
    return scanWith<Sse2Bytes>(begin, end, lowBytes, capacity);
}

// Flattened, so that the byte operations are inlined into the loop with the
// AVX2 instructions they need; the loop itself is the same for every width.
[[gnu::target("avx2,popcnt"), gnu::flatten]] PlainScan scanPlainReadingsAvx2(const char* begin,
                                                                             const char* end,
                                                                             std::uint8_t* lowBytes,
                                                                             std::size_t capacity) {
    return scanWith<Avx2Bytes>(begin, end, lowBytes, capacity);
}

PlainScan scanPlainReadings(const char* begin, const char* end, std::uint8_t* lowBytes,
                            std::size_t capacity) {
    static const auto scan = avx512Supported() ? scanPlainReadingsAvx512
                             : avx2Supported() ? scanPlainReadingsAvx2
                                               : scanPlainReadingsSse2;
    return scan(begin, end, lowBytes, capacity);
}

#else

PlainScan scanPlainReadings(const char* begin, const char* end, std::uint8_t* lowBytes,
                            std::size_t capacity) {
    return scanPlainReadingsPortable(begin, end, lowBytes, capacity);
}

#endif

}  // namespace measurement
