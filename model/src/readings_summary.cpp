// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/readings_summary.h"

#include <algorithm>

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

void countBytes(LowBytes bytes, ByteCounts& counts) {
    // A point appended alone (playback, following) is not worth clearing tallies for.
    if (bytes.size() < 1024) {
        for (std::uint8_t byte : bytes)
            ++counts[byte];
        return;
    }
    // Four tallies, so that runs of one byte do not wait on one counter.
    std::array<ByteCounts, 4> tallies{};
    std::size_t i = 0;
    for (; i + 4 <= bytes.size(); i += 4) {
        ++tallies[0][bytes[i]];
        ++tallies[1][bytes[i + 1]];
        ++tallies[2][bytes[i + 2]];
        ++tallies[3][bytes[i + 3]];
    }
    for (; i < bytes.size(); ++i)
        ++tallies[0][bytes[i]];
    for (std::size_t byte = 0; byte < counts.size(); ++byte)
        counts[byte] += tallies[0][byte] + tallies[1][byte] + tallies[2][byte] + tallies[3][byte];
}

}  // namespace model
