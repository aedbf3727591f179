// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/double_column.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace model {

using namespace grid;

// Keeps doubles in chunks, with two levels of summaries above them: one for each whole block and
// one for each whole span of blocks. Writers call grow() first, which reserves the room, then set
// values and bring the summaries up to date with setLast() or summariseFrom(). Readers split an
// index range into loose points, blocks and spans, so that long ranges need few single values.
// Mean and deviation are merged from moments that share one reference and scale.
void DoubleColumn::grow(std::size_t count) {
    const std::size_t size = size_ + count;
    reserveSummaries(blocks_, size / blockSize);
    reserveSummaries(spans_, size / spanSize);
    growChunks(chunks_, size_, size);
    // Changed last, so that a failed allocation above leaves the old size in force.
    size_ = size;
}

void DoubleColumn::setLast(double y) noexcept {
    set(size_ - 1, y);
    // A block gets its summary when its last value arrives: if blocks held 4 values, writing index
    // 3 would summarise 0 to 4. Until then its values are read one by one.
    if (size_ % blockSize == 0) {
        blocks_.push_back(summarise(size_ - blockSize, size_));
        summariseSpansFrom(spans_.size());
    }
}

void DoubleColumn::truncate(std::size_t size) noexcept {
    size_ = std::min(size_, size);
    chunks_.resize(chunksFor(size_));
    // Only blocks wholly below the new size keep their summaries. The std::min matters after a
    // grow() whose values were never summarised: resize() would otherwise add empty summaries.
    blocks_.resize(std::min(blocks_.size(), size_ / blockSize));
    spans_.resize(std::min(spans_.size(), blocks_.size() / blocksPerSpan));
}

void DoubleColumn::summariseFrom(std::size_t index) noexcept {
    // Room for every summary was reserved by grow().
    blocks_.resize(std::min(blocks_.size(), index / blockSize));
    // Must be worked out between cutting the old blocks and adding the new ones. Taken later, it
    // would count rebuilt blocks and keep spans that still describe the old values.
    const std::size_t firstSpan = std::min(spans_.size(), blocks_.size() / blocksPerSpan);
    for (std::size_t begin = blocks_.size() * blockSize; begin + blockSize <= size_; begin += blockSize)
        blocks_.push_back(summarise(begin, begin + blockSize));
    summariseSpansFrom(firstSpan);
}

void DoubleColumn::summariseSpansFrom(std::size_t first) {
    spans_.resize(first);
    // Only full spans are summarised. With 4 blocks to a span, 9 blocks and `first` 1, the loop
    // adds blocks 4 to 8 and leaves the ninth without a span.
    for (std::size_t end = (first + 1) * blocksPerSpan; end <= blocks_.size(); end += blocksPerSpan)
        spans_.push_back(summariseBlocks(end - blocksPerSpan, end));
}

YSummary DoubleColumn::summariseBlocks(std::size_t first, std::size_t end) const {
    const Limits limits = limitsOf(blocks_, first, end);
    // An infinite or NaN limit leaves no usable middle or scale, so the moments are skipped and
    // the deviation is NaN.
    if (!std::isfinite(limits.minimum) || !std::isfinite(limits.maximum))
        return {limits.minimum, limits.maximum, 0, std::numeric_limits<double>::quiet_NaN()};
    // Halved before subtracting: limits near -1.7e308 and 1.7e308 would overflow to infinity if
    // subtracted first.
    const double scale = scaleFor(limits.maximum / 2 - limits.minimum / 2);
    const ScaledMoments moments = blockMoments(first, end, middleOf(limits.minimum, limits.maximum), scale);
    // The mean is stored as a distance from the middle of the two limits, not as a plain value;
    // dividing by the scale brings it back to the unit of Y.
    return {limits.minimum, limits.maximum, moments.mean / scale, std::sqrt(moments.variance) / scale};
}

// Needs at least one summary, as the first is read before the loop.
Limits DoubleColumn::limitsOf(const std::vector<YSummary>& summaries, std::size_t first, std::size_t end) {
    Limits limits{summaries[first].lowest, summaries[first].highest};
    for (std::size_t i = first + 1; i < end; ++i)
        limits = widened(limits, {summaries[i].lowest, summaries[i].highest});
    return limits;
}

YSummary DoubleColumn::summarise(std::size_t begin, std::size_t end) const {
    // Within one block, so within one chunk: read straight from it.
    const double* ys = chunks_[begin >> chunkBits].get() + (begin & chunkMask);
    return summariseY([ys](std::size_t i) { return ys[i]; }, 0, end - begin);
}

Limits DoubleColumn::scan(std::size_t begin, std::size_t end) const {
    Limits limits{y(begin), y(begin)};
    for (std::size_t i = begin + 1; i < end; ++i)
        limits = widened(limits, {y(i), y(i)});
    return limits;
}

Limits DoubleColumn::yLimits(std::size_t begin, std::size_t end) const {
    // The start is rounded up and the end down to whole blocks. If blocks held 4 values, 3 to 14
    // would give blocks 1 to 3, with index 3 before them and 12 and 13 after them left to scan().
    const std::size_t firstWhole = (begin + blockSize - 1) / blockSize;
    const std::size_t endWhole = end / blockSize;
    if (firstWhole >= endWhole)
        return scan(begin, end);
    const std::size_t firstSpan = (firstWhole + blocksPerSpan - 1) / blocksPerSpan;
    const std::size_t endSpan = std::min(spans_.size(), endWhole / blocksPerSpan);
    Limits limits;
    // Spans cover the middle, and blocks fill what is left on either side up to `firstWhole` and
    // `endWhole`. `limits` is assigned, not widened, in both branches, so its initial value never
    // enters the result.
    if (firstSpan < endSpan) {
        limits = limitsOf(spans_, firstSpan, endSpan);
        if (firstWhole < firstSpan * blocksPerSpan)
            limits = widened(limits, limitsOf(blocks_, firstWhole, firstSpan * blocksPerSpan));
        if (endSpan * blocksPerSpan < endWhole)
            limits = widened(limits, limitsOf(blocks_, endSpan * blocksPerSpan, endWhole));
    } else {
        limits = limitsOf(blocks_, firstWhole, endWhole);
    }
    if (begin < firstWhole * blockSize)
        limits = widened(limits, scan(begin, firstWhole * blockSize));
    if (endWhole * blockSize < end)
        limits = widened(limits, scan(endWhole * blockSize, end));
    return limits;
}

// Needs begin < end: yLimits() reads the first point, and `moments` is read at the end without a
// test. Curve::yStatistics() turns other ranges away.
YStatistics DoubleColumn::yStatistics(std::size_t begin, std::size_t end) const {
    const std::size_t count = end - begin;
    const Limits limits = yLimits(begin, end);
    // The sum of the limits serves as the mean here: 1 and infinity give infinity, while minus and
    // plus infinity give NaN, as averaging the values would.
    if (!std::isfinite(limits.minimum) || !std::isfinite(limits.maximum))
        return {count, limits.minimum, limits.maximum, limits.minimum + limits.maximum,
                std::numeric_limits<double>::quiet_NaN()};
    // Distances from the middle of the values, scaled to at most 2.
    const double reference = middleOf(limits.minimum, limits.maximum);
    const double scale = scaleFor(limits.maximum / 2 - limits.minimum / 2);
    // The whole blocks between a head and a tail within a block each.
    const std::size_t headEnd = std::min(end, (begin + blockSize - 1) / blockSize * blockSize);
    // For a range inside one block, head and tail must not overlap. With blocks of 4, 5 to 7 has
    // its head end cut from 8 to 7, and the tail begin is raised from 4 to 7, so only the head is
    // added.
    const std::size_t tailBegin = std::max(headEnd, end / blockSize * blockSize);
    std::optional<ScaledMoments> moments;
    const auto add = [&moments](const ScaledMoments& part) {
        moments = moments ? ScaledMoments::merged(*moments, part) : part;
    };
    // Head and tail each lie within one block, as summarise() requires, since it reads straight
    // from one chunk.
    if (begin < headEnd)
        add(ScaledMoments::of(summarise(begin, headEnd), double(headEnd - begin), reference, scale));
    if (headEnd < tailBegin)
        add(wholeBlockMoments(headEnd / blockSize, tailBegin / blockSize, reference, scale));
    if (tailBegin < end)
        add(ScaledMoments::of(summarise(tailBegin, end), double(end - tailBegin), reference, scale));
    return {count, limits.minimum, limits.maximum, reference + moments->mean / scale,
            std::sqrt(moments->variance) / scale};
}

// Merges by halves, so that a summary passes through about log2(n) merges instead of up to n,
// which keeps rounding errors small. Five summaries split into two and three. All must cover
// `pointsEach` points, and there must be at least one: an empty range would never reach the case
// that ends the recursion.
ScaledMoments DoubleColumn::mergedMoments(const std::vector<YSummary>& summaries, std::size_t first,
                                          std::size_t end, double pointsEach, double reference,
                                          double scale) {
    if (end - first == 1)
        return ScaledMoments::of(summaries[first], pointsEach, reference, scale);
    const std::size_t middle = first + (end - first) / 2;
    return ScaledMoments::merged(mergedMoments(summaries, first, middle, pointsEach, reference, scale),
                                 mergedMoments(summaries, middle, end, pointsEach, reference, scale));
}

ScaledMoments DoubleColumn::blockMoments(std::size_t first, std::size_t end, double reference,
                                         double scale) const {
    return mergedMoments(blocks_, first, end, double(blockSize), reference, scale);
}

ScaledMoments DoubleColumn::wholeBlockMoments(std::size_t first, std::size_t end, double reference,
                                              double scale) const {
    const std::size_t firstSpan = (first + blocksPerSpan - 1) / blocksPerSpan;
    const std::size_t endSpan = std::min(spans_.size(), end / blocksPerSpan);
    if (firstSpan >= endSpan)
        return blockMoments(first, end, reference, scale);
    // Spans first, then the loose blocks on either side, each merged in index order. The points
    // each summary stands for differ between the levels, so the two cannot share one
    // mergedMoments() call.
    ScaledMoments moments = mergedMoments(spans_, firstSpan, endSpan, double(spanSize), reference, scale);
    if (first < firstSpan * blocksPerSpan)
        moments =
            ScaledMoments::merged(blockMoments(first, firstSpan * blocksPerSpan, reference, scale), moments);
    if (endSpan * blocksPerSpan < end)
        moments =
            ScaledMoments::merged(moments, blockMoments(endSpan * blocksPerSpan, end, reference, scale));
    return moments;
}

}  // namespace model
