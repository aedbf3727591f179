// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/readings_summary.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "measurement/platform_cpu.h"
#include "model/grid.h"

namespace model {

namespace {

// How many parts `count` bytes from `index` on have, cut every `every`.
std::size_t partsOf(std::size_t index, std::size_t count, std::size_t every) {
    return count == 0 ? 0 : (index + count - 1) / every - index / every + 1;
}

}  // namespace

void ReadingsSummary::summarise(LowBytes lowBytes, std::size_t index) {
    firstIndex = index;
    blockParts.clear();
    spanParts.clear();
    for (std::size_t done = 0; done < lowBytes.size();) {
        const std::size_t count =
            std::min(grid::blockSize - (index + done) % grid::blockSize, lowBytes.size() - done);
        // Plain loops, which the compiler turns into vector code.
        std::uint8_t least = 255;
        std::uint8_t greatest = 0;
        for (std::size_t i = done; i < done + count; ++i) {
            least = std::min(least, lowBytes[i]);
            greatest = std::max(greatest, lowBytes[i]);
        }
        blockParts.push_back({least, greatest});
        done += count;
    }
    for (std::size_t done = 0; done < lowBytes.size();) {
        const std::size_t count =
            std::min(grid::spanSize - (index + done) % grid::spanSize, lowBytes.size() - done);
        countBytes(lowBytes.subspan(done, count), spanParts.emplace_back());
        done += count;
    }
}

bool ReadingsSummary::fits(std::size_t index, std::size_t count) const {
    return firstIndex == index && blockParts.size() == partsOf(index, count, grid::blockSize) &&
           spanParts.size() == partsOf(index, count, grid::spanSize);
}

void ReadingsSummariser::summarise(LowBytes lowBytes, std::size_t readingsBefore,
                                   std::unique_ptr<measurement::BatchSummary>& summary) const {
    if (!summary)
        summary = std::make_unique<ReadingsSummary>();
    static_cast<ReadingsSummary&>(*summary).summarise(lowBytes, firstIndex_ + readingsBefore);
}

namespace {

// Four tallies, so that runs of one byte do not wait on one counter. Cleared
// on demand, and on the stack: counting allocates nothing.
struct Tallies {
    std::array<ByteCounts, 4> counts;

    void clear() { counts = {}; }

    void add(const std::uint8_t* bytes, std::size_t size) {
        std::size_t i = 0;
        for (; i + 4 <= size; i += 4) {
            ++counts[0][bytes[i]];
            ++counts[1][bytes[i + 1]];
            ++counts[2][bytes[i + 2]];
            ++counts[3][bytes[i + 3]];
        }
        for (; i < size; ++i)
            ++counts[0][bytes[i]];
    }
    void addTo(ByteCounts& total) const {
        for (std::size_t byte = 0; byte < total.size(); ++byte)
            total[byte] += counts[0][byte] + counts[1][byte] + counts[2][byte] + counts[3][byte];
    }
};

void countByTallies(LowBytes bytes, ByteCounts& counts) {
    Tallies tallies;
    tallies.clear();
    tallies.add(bytes.data(), bytes.size());
    tallies.addTo(counts);
}

#if defined(__x86_64__)

#define MEMBACA_AVX512 [[gnu::target("avx512f,avx512bw,popcnt")]]

// The least and the greatest of 64 bytes, folded in halves within the
// register (the forms of GCC's headers that take no undefined operand).
MEMBACA_AVX512 inline int leastByte(__m512i bytes) {
    bytes = _mm512_min_epu8(bytes, _mm512_maskz_shuffle_i64x2(0xFF, bytes, bytes, 0x4E));
    bytes = _mm512_min_epu8(bytes, _mm512_maskz_shuffle_i64x2(0xFF, bytes, bytes, 0xB1));
    bytes = _mm512_min_epu8(bytes, _mm512_bsrli_epi128(bytes, 8));
    bytes = _mm512_min_epu8(bytes, _mm512_bsrli_epi128(bytes, 4));
    bytes = _mm512_min_epu8(bytes, _mm512_bsrli_epi128(bytes, 2));
    bytes = _mm512_min_epu8(bytes, _mm512_bsrli_epi128(bytes, 1));
    return _mm512_cvtsi512_si32(bytes) & 0xFF;
}
MEMBACA_AVX512 inline int greatestByte(__m512i bytes) {
    bytes = _mm512_max_epu8(bytes, _mm512_maskz_shuffle_i64x2(0xFF, bytes, bytes, 0x4E));
    bytes = _mm512_max_epu8(bytes, _mm512_maskz_shuffle_i64x2(0xFF, bytes, bytes, 0xB1));
    bytes = _mm512_max_epu8(bytes, _mm512_bsrli_epi128(bytes, 8));
    bytes = _mm512_max_epu8(bytes, _mm512_bsrli_epi128(bytes, 4));
    bytes = _mm512_max_epu8(bytes, _mm512_bsrli_epi128(bytes, 2));
    bytes = _mm512_max_epu8(bytes, _mm512_bsrli_epi128(bytes, 1));
    return _mm512_cvtsi512_si32(bytes) & 0xFF;
}

// A measuring device's readings change slowly, so the bytes of a few hundred
// of them mostly lie close together: those are counted a value at a time,
// 64 bytes by one compare. Wider pieces go to the tallies.
MEMBACA_AVX512 void countBytesAvx512(LowBytes bytes, ByteCounts& counts) {
    constexpr std::size_t piece = 256;
    constexpr int closeValues = 32;
    Tallies tallies;
    bool tallied = false;
    std::size_t done = 0;
    for (; done + piece <= bytes.size(); done += piece) {
        const std::uint8_t* at = bytes.data() + done;
        const __m512i a = _mm512_loadu_si512(at);
        const __m512i b = _mm512_loadu_si512(at + 64);
        const __m512i c = _mm512_loadu_si512(at + 128);
        const __m512i d = _mm512_loadu_si512(at + 192);
        const int least = leastByte(_mm512_min_epu8(_mm512_min_epu8(a, b), _mm512_min_epu8(c, d)));
        const int greatest = greatestByte(_mm512_max_epu8(_mm512_max_epu8(a, b), _mm512_max_epu8(c, d)));
        if (greatest - least >= closeValues) {
            if (!tallied)
                tallies.clear();
            tallied = true;
            tallies.add(at, piece);
            continue;
        }
        for (int value = least; value <= greatest; ++value) {
            const __m512i v = _mm512_set1_epi8(static_cast<char>(value));
            counts[static_cast<std::size_t>(value)] += static_cast<std::uint32_t>(
                _mm_popcnt_u64(_mm512_cmpeq_epi8_mask(a, v)) + _mm_popcnt_u64(_mm512_cmpeq_epi8_mask(b, v)) +
                _mm_popcnt_u64(_mm512_cmpeq_epi8_mask(c, v)) + _mm_popcnt_u64(_mm512_cmpeq_epi8_mask(d, v)));
        }
    }
    if (tallied) {
        tallies.add(bytes.data() + done, bytes.size() - done);
        tallies.addTo(counts);
    } else {
        for (std::uint8_t byte : bytes.subspan(done))
            ++counts[byte];
    }
}

#endif

}  // namespace

void countBytes(LowBytes bytes, ByteCounts& counts) {
    // A point appended alone (playback, following) is not worth clearing tallies for.
    if (bytes.size() < 1024) {
        for (std::uint8_t byte : bytes)
            ++counts[byte];
        return;
    }
#if defined(__x86_64__)
    static const bool avx512 = measurement::avx512Supported();
    if (avx512)
        return countBytesAvx512(bytes, counts);
#endif
    countByTallies(bytes, counts);
}

}  // namespace model
