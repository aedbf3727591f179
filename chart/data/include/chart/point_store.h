// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "chart/code_run.h"
#include "chart/large_array.h"
#include "chart/limits.h"
#include "chart/point_layout.h"
#include "chart/y_statistics.h"
#include "measurement/low_bytes.h"

namespace chart {

using measurement::LowByteRun;
using measurement::LowByteTable;

// The indexes [begin, end) of a run of points; begin <= end.
struct IndexRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The points of one line series, in ascending X; among equal X, in the order
// they were added.
//
// While every point's X is the previous one's + 1 only the Y values are kept;
// any other X makes the store keep X too (8 more bytes a point) until it is
// cleared. While the points hold at most 256 distinct Y values (a sample file
// with one header gives no more) each Y is kept as a byte coding one of them
// (a CodeRun); beyond that, as a double. Values live in chunks of fixed size,
// so growing never copies what is stored. Whole blocks of 256 points and
// spans of 65,536 are summarised, so that yLimits() and yStatistics() of any
// range cost time in proportion to its blocks, not its points: coded, by the
// codes of their extremes and the counts of each code (a little over a byte
// a point in all); as doubles, by their lowest, highest and mean Y and their
// deviation (32 bytes a block).
//
// Two stores of the same readings through two tables (the two curves of a
// sample file) keep the bytes once: see appendTabulatedRunBeside().
//
// An append that throws (std::bad_alloc) leaves the store with the points it
// had, though perhaps kept as doubles or with X where they were not before.
class PointStore {
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Index < size().
    double x(std::size_t index) const {
        return keepsX_ ? xs_[index >> chunkBits][index & chunkMask] : firstX_ + double(index);
    }
    double y(std::size_t index) const {
        return coded_ ? codeValues_[codes_->code(index)] : ys_[index >> chunkBits][index & chunkMask];
    }

    // Goes after all points of equal X. Constant time at the end; elsewhere
    // linear in the points that move up.
    void append(double x, double y);
    // ys[i] at X = firstX + i, the same as append() one by one. Linear in ys at
    // the end; elsewhere linear in ys and the points that move up.
    void appendRun(double firstX, std::span<const double> ys);
    // yOfLowByte[lowBytes[i]] at X = firstX + i, the same as appendRun().
    // Where X runs on from the last point, one byte a point is written; a
    // `summary` of the bytes worked out ahead for the index they go to spares
    // reading them again.
    void appendTabulatedRun(double firstX, const LowByteTable& yOfLowByte, LowByteRun lowBytes,
                            const measurement::LowByteSummary* summary = nullptr);
    // The same, for a store whose points go with `partner`'s, which has just
    // appended these low bytes at these X through another table that ranks
    // them alike (voltages and their degrees). Begun on an empty store, the
    // two keep the bytes and their summaries once, for as long as both take
    // the same bytes; whatever either does apart from the other (a cut, a
    // point of its own, a value beyond its table) gives it bytes of its own
    // again. Every query answers as it would on a store of its own.
    void appendTabulatedRunBeside(const PointStore& partner, double firstX, const LowByteTable& yOfLowByte,
                                  LowByteRun lowBytes, const measurement::LowByteSummary* summary = nullptr);
    // Removes every point and releases the storage.
    void clear() { *this = PointStore(); }
    // Removes the points whose X is x or more, releasing the storage they
    // alone used. Throws nothing.
    void clearFrom(double x) { keepFirst(lowerBound(x)); }

    // The first point whose X is >= x (lowerBound) or > x (upperBound);
    // size() when there is none.
    std::size_t lowerBound(double x) const;
    std::size_t upperBound(double x) const;
    // The point nearest to `x` in X: among points of equal X the last, and of
    // two X equally near the higher; size() when there is none. Logarithmic
    // time.
    std::size_t nearestIndex(double x) const;
    // The points whose X lies in `xRange`, both ends included; empty (at
    // lowerBound(xRange.minimum)) when none does. Logarithmic time.
    IndexRange indexRange(Limits xRange) const;

    // The lowest and highest Y among the points [begin, end); begin < end <= size().
    Limits yLimits(std::size_t begin, std::size_t end) const;
    // The statistics of the Y of the points [begin, end); begin <= end <=
    // size(). Coded, exactly from the count of each value (countedStatistics),
    // so that the mean and deviation are the doubles nearest to the true ones;
    // as doubles, merged from the blocks' summaries pairwise, so that rounding
    // errors grow with the logarithm of the number of points.
    YStatistics yStatistics(std::size_t begin, std::size_t end) const;
    // The statistics of the Y of the points whose X lies in `xRange`, both
    // ends included: logarithmic in the points and linear in their blocks.
    YStatistics yStatisticsWithin(Limits xRange) const;

private:
    static constexpr std::size_t chunkBits = pointLayout::chunkBits;
    static constexpr std::size_t chunkSize = pointLayout::chunkSize;
    static constexpr std::size_t chunkMask = pointLayout::chunkMask;
    static constexpr std::size_t blockSize = pointLayout::blockSize;
    static constexpr std::size_t blocksPerSpan = pointLayout::blocksPerSpan;

    template <class T>
    using Chunk = LargeArray<T>;

    // Whether points at firstX, firstX + 1, ... go on from the last point (or
    // into an empty store) while only Y is kept.
    bool continuesRun(double firstX) const;
    void pushBack(double x, double y);
    // The code of y, added if new; -1 when 256 others are taken.
    int codeOf(double y);
    // Whether code i stands for yOfLowByte[i] for every i; an empty store
    // takes the table's values as its codes.
    bool adoptTableAsCodes(const LowByteTable& yOfLowByte);
    // The code of each low byte the run uses, or false when they do not fit.
    bool codesFor(const LowByteTable& yOfLowByte, LowByteRun lowBytes, std::array<std::uint8_t, 256>& codes);
    // Appends points holding `codes` (X already in place), sharing what a
    // partner has written where it holds the same; a new run ranks as `rank`.
    void appendCodes(std::span<const std::uint8_t> codes, CodeRun::Rank rank,
                     const measurement::LowByteSummary* summary = nullptr);
    // From bytes to doubles, for good.
    void decodeAll();
    void keepX();
    // Room for `count` more points' X and, as doubles, Y and their blocks'
    // summaries; the caller writes them and can then no longer fail. On
    // failure nothing changes. Coded Y grow in appendCodes.
    void grow(std::size_t count);
    // Drops the points from `count` on.
    void keepFirst(std::size_t count) noexcept;
    // Summaries of the whole blocks from the one holding `index` on.
    void summariseFrom(std::size_t index);
    YSummary summarise(std::size_t begin, std::size_t end) const;
    Limits scan(std::size_t begin, std::size_t end) const;
    // The limits of the whole blocks [first, end), and of the whole spans
    // [first, end), not empty; the number of whole spans.
    Limits blockLimits(std::size_t first, std::size_t end) const;
    Limits spanLimits(std::size_t first, std::size_t end) const;
    std::size_t spanCount() const;
    // The limits of the coded extremes [first, end), not empty.
    template <class Summary>
    Limits codeLimitsOf(const std::vector<Summary>& summaries, std::size_t first, std::size_t end) const;
    // yStatistics() of coded points: from the counts of each code.
    YStatistics codedStatistics(std::size_t begin, std::size_t end, Limits limits) const;
    // Of the summaries [first, end), each of `pointsEach` points, merged pairwise.
    static ScaledMoments mergedMoments(const std::vector<YSummary>& summaries, std::size_t first,
                                       std::size_t end, double pointsEach, double reference, double scale);
    // Of the whole blocks [first, end).
    ScaledMoments blockMoments(std::size_t first, std::size_t end, double reference, double scale) const;
    // The same, taking whole spans where they lie within.
    ScaledMoments wholeBlockMoments(std::size_t first, std::size_t end, double reference, double scale) const;
    // The summary of the whole blocks [first, end).
    YSummary summariseBlocks(std::size_t first, std::size_t end) const;
    // Spans for the whole blocks from span `first` on.
    void summariseSpansFrom(std::size_t first);
    // The limits of the summaries [first, end), not empty.
    static Limits limitsOf(const std::vector<YSummary>& summaries, std::size_t first, std::size_t end);
    // The first index whose X makes isPast true; size() when none does.
    std::size_t firstIndexWhere(const std::function<bool(double)>& isPast) const;

    bool coded_ = true;
    CodeRunHold codes_;               // while coded_, from the first point on
    std::vector<double> codeValues_;  // the Y of each code, at most 256
    bool codesAreTable_ = false;      // codeValues_ came whole from a table
    std::vector<Chunk<double>> ys_;   // once not coded_
    std::vector<Chunk<double>> xs_;   // as many chunks as the Y's while keepsX_, none before
    bool keepsX_ = false;
    double firstX_ = 0;  // X of the first point while X runs on by 1
    std::size_t size_ = 0;
    // As doubles: one per whole block of blockSize points, and one per whole
    // span of blocksPerSpan blocks. Coded, the run keeps its own.
    std::vector<YSummary> blocks_;
    std::vector<YSummary> spans_;
};

}  // namespace chart
