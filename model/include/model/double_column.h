// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <vector>

#include "model/grid.h"
#include "model/large_array.h"
#include "model/limits.h"
#include "model/y_statistics.h"

namespace model {

// The Y of a curve's points as doubles, 8 bytes a point in chunks of 16 MiB,
// each whole block and span summarised by its lowest, highest and mean Y and
// its deviation (32 bytes a block), so that limits and statistics of any range
// cost time in proportion to its blocks, not its points.
class DoubleColumn {
public:
    std::size_t size() const { return size_; }
    double y(std::size_t index) const { return chunks_[index >> grid::chunkBits][index & grid::chunkMask]; }

    // Room for `count` more Y, and for their summaries; on failure
    // (std::bad_alloc) nothing changes.
    void grow(std::size_t count);
    // Sets a Y made room for by grow(); set(size() - 1, ...) summarises the
    // block it completes, any other set() leaves that to summariseFrom().
    void set(std::size_t index, double y) { chunks_[index >> grid::chunkBits][index & grid::chunkMask] = y; }
    void setLast(double y) noexcept;
    // Summarises the whole blocks from the one holding `index` on again.
    void summariseFrom(std::size_t index) noexcept;
    // Drops the Y from `size` on, and the storage they alone used.
    void truncate(std::size_t size) noexcept;

    // The lowest and highest Y among the points [begin, end), begin < end.
    Limits yLimits(std::size_t begin, std::size_t end) const;
    // The statistics of the points [begin, end), begin < end, merged from the
    // blocks' summaries pairwise, so that rounding errors grow with the
    // logarithm of the number of points.
    YStatistics yStatistics(std::size_t begin, std::size_t end) const;

private:
    YSummary summarise(std::size_t begin, std::size_t end) const;
    Limits scan(std::size_t begin, std::size_t end) const;
    void summariseSpansFrom(std::size_t first);
    YSummary summariseBlocks(std::size_t first, std::size_t end) const;
    static Limits limitsOf(const std::vector<YSummary>& summaries, std::size_t first, std::size_t end);
    // Of the summaries [first, end), each of `pointsEach` points, merged pairwise.
    static ScaledMoments mergedMoments(const std::vector<YSummary>& summaries, std::size_t first,
                                       std::size_t end, double pointsEach, double reference, double scale);
    ScaledMoments blockMoments(std::size_t first, std::size_t end, double reference, double scale) const;
    // The same, taking whole spans where they lie within.
    ScaledMoments wholeBlockMoments(std::size_t first, std::size_t end, double reference, double scale) const;

    std::vector<LargeArray<double>> chunks_;
    std::size_t size_ = 0;
    std::vector<YSummary> blocks_;  // one per whole block
    std::vector<YSummary> spans_;   // one per whole span
};

}  // namespace model
