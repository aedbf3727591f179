// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "model/large_array.h"

// How the model lays out and summarises the points of a curve: the one place
// for these sizes.
namespace model::grid {

// Points live in chunks of fixed size, so that growing never copies them.
inline constexpr std::size_t chunkBits = 21;  // 2 MiB of codes (a huge page), 16 MiB of doubles
inline constexpr std::size_t chunkSize = std::size_t{1} << chunkBits;
inline constexpr std::size_t chunkMask = chunkSize - 1;
// Each whole block of points is summarised; a block never spans two chunks.
inline constexpr std::size_t blockSize = 256;
static_assert(chunkSize % blockSize == 0);
// Blocks summarised again as one span, so that queries far apart merge few
// summaries.
inline constexpr std::size_t blocksPerSpan = 256;
inline constexpr std::size_t spanSize = blockSize * blocksPerSpan;

// The chunks that `size` points take.
constexpr std::size_t chunksFor(std::size_t size) { return (size + chunkMask) >> chunkBits; }

// Adds chunks until they hold `size` points; on failure (std::bad_alloc)
// lets go of those added, back to the chunks `kept` points take.
template <class T>
void growChunks(std::vector<LargeArray<T>>& chunks, std::size_t kept, std::size_t size) {
    try {
        while (chunks.size() < chunksFor(size))
            chunks.push_back(makeLargeArray<T>(chunkSize));
    } catch (...) {
        chunks.resize(chunksFor(kept));
        throw;
    }
}

// Room in `summaries` for `count`, grown as push_back would grow it, so that
// appending a point at a time stays constant time.
template <class Summaries>
void reserveSummaries(Summaries& summaries, std::size_t count) {
    if (summaries.capacity() < count)
        summaries.reserve(std::max(count, 2 * summaries.capacity()));
}

}  // namespace model::grid
