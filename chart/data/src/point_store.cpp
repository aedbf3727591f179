// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/point_store.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>

namespace chart {

namespace {

Limits widened(Limits limits, double y) { return {std::min(limits.minimum, y), std::max(limits.maximum, y)}; }

// Chunks added up to `count`.
template <class T>
void addChunks(std::vector<LargeArray<T>>& chunks, std::size_t count, std::size_t chunkSize) {
    while (chunks.size() < count)
        chunks.push_back(makeLargeArray<T>(chunkSize));
}

template <class T>
void dropChunksFrom(std::vector<LargeArray<T>>& chunks, std::size_t count) {
    chunks.resize(std::min(chunks.size(), count));
}

// Codes stand for values bit for bit, so that 0.0 and -0.0 stay apart.
bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace

void PointStore::append(double x, double y) {
    if (size_ == 0 || x >= this->x(size_ - 1)) {
        pushBack(x, y);
        return;
    }
    appendRun(x, std::span<const double>(&y, 1));
}

void PointStore::appendRun(double firstX, std::span<const double> ys) {
    if (ys.empty())
        return;
    if (size_ == 0 || firstX >= x(size_ - 1)) {
        const std::size_t before = size_;
        try {
            for (std::size_t i = 0; i < ys.size(); ++i)
                pushBack(firstX + double(i), ys[i]);
        } catch (...) {
            keepFirst(before);
            throw;
        }
        return;
    }
    // Merged in place from the back: a stored point moves up by the number of
    // new points that go before it, and equal X keeps the stored point first.
    decodeAll();
    keepX();
    std::size_t stored = size_;
    grow(ys.size());
    std::size_t to = size_;
    for (std::size_t fresh = ys.size(); fresh > 0;) {
        const double freshX = firstX + double(fresh - 1);
        --to;
        double& toX = xs_[to >> chunkBits][to & chunkMask];
        double& toY = ys_[to >> chunkBits][to & chunkMask];
        if (stored > 0 && x(stored - 1) > freshX) {
            --stored;
            toX = x(stored);
            toY = y(stored);
        } else {
            --fresh;
            toX = freshX;
            toY = ys[fresh];
        }
    }
    summariseFrom(to);  // below `to` nothing moved
}

void PointStore::appendTabulatedRun(double firstX, const LowByteTable& yOfLowByte, LowByteRun lowBytes) {
    if (lowBytes.empty())
        return;
    const bool continuesInBytes = coded_ && continuesRun(firstX);
    const bool byteIsCode = continuesInBytes && adoptTableAsCodes(yOfLowByte);
    std::array<std::uint8_t, 256> codes;
    if (!continuesInBytes || (!byteIsCode && !codesFor(yOfLowByte, lowBytes, codes))) {
        std::vector<double> ys(lowBytes.size());
        std::ranges::transform(lowBytes, ys.begin(),
                               [&yOfLowByte](std::uint8_t lowByte) { return yOfLowByte[lowByte]; });
        appendRun(firstX, ys);
        return;
    }
    if (size_ == 0)
        firstX_ = firstX;
    // Whole files arrive this way: copied chunk piece by chunk piece.
    const std::size_t start = size_;
    grow(lowBytes.size());
    for (std::size_t done = 0, index = start; done < lowBytes.size();) {
        const std::size_t offset = index & chunkMask;
        const std::size_t count = std::min(chunkSize - offset, lowBytes.size() - done);
        std::uint8_t* to = codes_[index >> chunkBits].get() + offset;
        if (byteIsCode)
            std::memcpy(to, lowBytes.data() + done, count);
        else
            std::transform(lowBytes.data() + done, lowBytes.data() + done + count, to,
                           [&codes](std::uint8_t lowByte) { return codes[lowByte]; });
        done += count;
        index += count;
    }
    summariseFrom(start);
}

bool PointStore::continuesRun(double firstX) const {
    return size_ == 0 || (!keepsX_ && firstX == firstX_ + double(size_));
}

void PointStore::pushBack(double x, double y) {
    if (size_ == 0)
        firstX_ = x;
    else if (!continuesRun(x))
        keepX();
    const int code = coded_ ? codeOf(y) : -1;
    if (code < 0)
        decodeAll();
    grow(1);
    const std::size_t index = size_ - 1;
    if (coded_)
        codes_.back()[index & chunkMask] = static_cast<std::uint8_t>(code);
    else
        ys_.back()[index & chunkMask] = y;
    if (keepsX_)
        xs_.back()[index & chunkMask] = x;
    if (size_ % blockSize == 0) {
        blocks_.push_back(summarise(size_ - blockSize, size_));
        summariseSpansFrom(spans_.size());
    }
}

int PointStore::codeOf(double y) {
    for (std::size_t code = 0; code < codeValues_.size(); ++code)
        if (sameBits(codeValues_[code], y))
            return static_cast<int>(code);
    if (codeValues_.size() == 256)
        return -1;
    codeValues_.push_back(y);
    return static_cast<int>(codeValues_.size()) - 1;
}

bool PointStore::adoptTableAsCodes(const LowByteTable& yOfLowByte) {
    // A file's batches share one table: its values become the codes once.
    if (codeValues_.empty())
        codeValues_.assign(yOfLowByte.begin(), yOfLowByte.end());
    return codeValues_.size() == yOfLowByte.size() &&
           std::memcmp(codeValues_.data(), yOfLowByte.data(), sizeof(LowByteTable)) == 0;
}

bool PointStore::codesFor(const LowByteTable& yOfLowByte, LowByteRun lowBytes,
                          std::array<std::uint8_t, 256>& codes) {
    std::array<bool, 256> used{};
    for (std::uint8_t lowByte : lowBytes)
        used[lowByte] = true;
    for (std::size_t lowByte = 0; lowByte < used.size(); ++lowByte) {
        if (!used[lowByte])
            continue;
        const int code = codeOf(yOfLowByte[lowByte]);
        if (code < 0)
            return false;
        codes[lowByte] = static_cast<std::uint8_t>(code);
    }
    return true;
}

void PointStore::decodeAll() {
    if (!coded_)
        return;
    // The codes go only once every double is in place.
    std::vector<Chunk<double>> decoded;
    decoded.reserve(codes_.size());
    for (std::size_t chunk = 0; chunk < codes_.size(); ++chunk) {
        decoded.push_back(makeLargeArray<double>(chunkSize));
        const std::size_t count = std::min(chunkSize, size_ - (chunk << chunkBits));
        for (std::size_t i = 0; i < count; ++i)
            decoded.back()[i] = codeValues_[codes_[chunk][i]];
    }
    ys_ = std::move(decoded);
    codes_.clear();
    codeValues_.clear();
    coded_ = false;
}

void PointStore::keepX() {
    if (keepsX_)
        return;
    std::vector<Chunk<double>> xs;
    xs.reserve(chunkCount());
    for (std::size_t chunk = 0; chunk < chunkCount(); ++chunk) {
        xs.push_back(makeLargeArray<double>(chunkSize));
        const std::size_t first = chunk << chunkBits;
        const std::size_t count = std::min(chunkSize, size_ - first);
        for (std::size_t i = 0; i < count; ++i)
            xs.back()[i] = firstX_ + double(first + i);
    }
    xs_ = std::move(xs);
    keepsX_ = true;
}

void PointStore::grow(std::size_t count) {
    const std::size_t size = size_ + count;
    const std::size_t chunks = (size + chunkMask) >> chunkBits;
    try {
        // Reserved as push_back would grow it, so that appending one point
        // at a time stays constant time.
        const std::size_t blocks = size / blockSize;
        if (blocks_.capacity() < blocks)
            blocks_.reserve(std::max(blocks, 2 * blocks_.capacity()));
        const std::size_t spans = blocks / blocksPerSpan;
        if (spans_.capacity() < spans)
            spans_.reserve(std::max(spans, 2 * spans_.capacity()));
        if (coded_)
            addChunks(codes_, chunks, chunkSize);
        else
            addChunks(ys_, chunks, chunkSize);
        if (keepsX_)
            addChunks(xs_, chunks, chunkSize);
    } catch (...) {
        keepFirst(size_);
        throw;
    }
    size_ = size;
}

void PointStore::keepFirst(std::size_t count) noexcept {
    if (count == 0) {
        clear();
        return;
    }
    size_ = count;
    const std::size_t chunks = (count + chunkMask) >> chunkBits;
    dropChunksFrom(codes_, chunks);
    dropChunksFrom(ys_, chunks);
    dropChunksFrom(xs_, chunks);
    blocks_.resize(std::min(blocks_.size(), count / blockSize));
    spans_.resize(std::min(spans_.size(), blocks_.size() / blocksPerSpan));
}

void PointStore::summariseFrom(std::size_t index) {
    blocks_.resize(std::min(blocks_.size(), index / blockSize));
    const std::size_t firstSpan = std::min(spans_.size(), blocks_.size() / blocksPerSpan);
    for (std::size_t begin = blocks_.size() * blockSize; begin + blockSize <= size_; begin += blockSize)
        blocks_.push_back(summarise(begin, begin + blockSize));
    summariseSpansFrom(firstSpan);
}

void PointStore::summariseSpansFrom(std::size_t first) {
    spans_.resize(first);
    for (std::size_t end = (first + 1) * blocksPerSpan; end <= blocks_.size(); end += blocksPerSpan)
        spans_.push_back(summariseBlocks(end - blocksPerSpan, end));
}

YSummary PointStore::summariseBlocks(std::size_t first, std::size_t end) const {
    const Limits limits = limitsOf(blocks_, first, end);
    if (!std::isfinite(limits.minimum) || !std::isfinite(limits.maximum))
        return {limits.minimum, limits.maximum, 0, std::numeric_limits<double>::quiet_NaN()};
    const double scale = scaleFor(limits.maximum / 2 - limits.minimum / 2);
    const ScaledMoments moments = blockMoments(first, end, middleOf(limits.minimum, limits.maximum), scale);
    return {limits.minimum, limits.maximum, moments.mean / scale, std::sqrt(moments.variance) / scale};
}

Limits PointStore::limitsOf(const std::vector<YSummary>& summaries, std::size_t first, std::size_t end) {
    Limits limits{summaries[first].lowest, summaries[first].highest};
    for (std::size_t i = first + 1; i < end; ++i)
        limits = {std::min(limits.minimum, summaries[i].lowest),
                  std::max(limits.maximum, summaries[i].highest)};
    return limits;
}

YSummary PointStore::summarise(std::size_t begin, std::size_t end) const {
    // Within one block, so within one chunk: read straight from it.
    const std::size_t count = end - begin;
    if (coded_) {
        const std::uint8_t* codes = codes_[begin >> chunkBits].get() + (begin & chunkMask);
        const double* values = codeValues_.data();
        return summariseY([codes, values](std::size_t i) { return values[codes[i]]; }, 0, count);
    }
    const double* ys = ys_[begin >> chunkBits].get() + (begin & chunkMask);
    return summariseY([ys](std::size_t i) { return ys[i]; }, 0, count);
}

Limits PointStore::scan(std::size_t begin, std::size_t end) const {
    Limits limits{y(begin), y(begin)};
    for (std::size_t i = begin + 1; i < end; ++i)
        limits = widened(limits, y(i));
    return limits;
}

std::size_t PointStore::firstIndexWhere(const std::function<bool(double)>& isPast) const {
    // The points are in ascending X, so isPast holds from some index on.
    std::size_t low = 0;
    std::size_t high = size_;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (isPast(x(middle)))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

std::size_t PointStore::lowerBound(double x) const {
    return firstIndexWhere([x](double pointX) { return pointX >= x; });
}

std::size_t PointStore::upperBound(double x) const {
    return firstIndexWhere([x](double pointX) { return pointX > x; });
}

std::size_t PointStore::nearestIndex(double x) const {
    const std::size_t above = upperBound(x);
    if (above == 0)
        return size_ == 0 ? size_ : upperBound(this->x(0)) - 1;
    const std::size_t atOrBelow = above - 1;  // the last of its X
    if (above == size_ || x - this->x(atOrBelow) < this->x(above) - x)
        return atOrBelow;
    return upperBound(this->x(above)) - 1;
}

IndexRange PointStore::indexRange(Limits xRange) const {
    const std::size_t begin = lowerBound(xRange.minimum);
    return {begin, std::max(begin, upperBound(xRange.maximum))};
}

Limits PointStore::yLimits(std::size_t begin, std::size_t end) const {
    const std::size_t firstWhole = (begin + blockSize - 1) / blockSize;
    const std::size_t endWhole = end / blockSize;
    if (firstWhole >= endWhole)
        return scan(begin, end);
    const auto widenedBy = [](Limits limits, Limits more) {
        return Limits{std::min(limits.minimum, more.minimum), std::max(limits.maximum, more.maximum)};
    };
    const std::size_t firstSpan = (firstWhole + blocksPerSpan - 1) / blocksPerSpan;
    const std::size_t endSpan = std::min(spans_.size(), endWhole / blocksPerSpan);
    Limits limits;
    if (firstSpan < endSpan) {
        limits = limitsOf(spans_, firstSpan, endSpan);
        if (firstWhole < firstSpan * blocksPerSpan)
            limits = widenedBy(limits, limitsOf(blocks_, firstWhole, firstSpan * blocksPerSpan));
        if (endSpan * blocksPerSpan < endWhole)
            limits = widenedBy(limits, limitsOf(blocks_, endSpan * blocksPerSpan, endWhole));
    } else {
        limits = limitsOf(blocks_, firstWhole, endWhole);
    }
    if (begin < firstWhole * blockSize) {
        const Limits head = scan(begin, firstWhole * blockSize);
        limits = widened(widened(limits, head.minimum), head.maximum);
    }
    if (endWhole * blockSize < end) {
        const Limits tail = scan(endWhole * blockSize, end);
        limits = widened(widened(limits, tail.minimum), tail.maximum);
    }
    return limits;
}

YStatistics PointStore::yStatistics(std::size_t begin, std::size_t end) const {
    if (begin >= end)
        return {};
    const std::size_t count = end - begin;
    const Limits limits = yLimits(begin, end);
    if (!std::isfinite(limits.minimum) || !std::isfinite(limits.maximum))
        return {count, limits.minimum, limits.maximum, limits.minimum + limits.maximum,
                std::numeric_limits<double>::quiet_NaN()};
    // Distances from the middle of the values, scaled to at most 2.
    const double reference = middleOf(limits.minimum, limits.maximum);
    const double scale = scaleFor(limits.maximum / 2 - limits.minimum / 2);
    // The whole blocks between a head and a tail within a block each.
    const std::size_t headEnd = std::min(end, (begin + blockSize - 1) / blockSize * blockSize);
    const std::size_t tailBegin = std::max(headEnd, end / blockSize * blockSize);
    std::optional<ScaledMoments> moments;
    const auto add = [&moments](const ScaledMoments& part) {
        moments = moments ? ScaledMoments::merged(*moments, part) : part;
    };
    if (begin < headEnd)
        add(ScaledMoments::of(summarise(begin, headEnd), double(headEnd - begin), reference, scale));
    if (headEnd < tailBegin)
        add(wholeBlockMoments(headEnd / blockSize, tailBegin / blockSize, reference, scale));
    if (tailBegin < end)
        add(ScaledMoments::of(summarise(tailBegin, end), double(end - tailBegin), reference, scale));
    return {count, limits.minimum, limits.maximum, reference + moments->mean / scale,
            std::sqrt(moments->variance) / scale};
}

YStatistics PointStore::yStatisticsWithin(Limits xRange) const {
    const IndexRange within = indexRange(xRange);
    return yStatistics(within.begin, within.end);
}

ScaledMoments PointStore::mergedMoments(const std::vector<YSummary>& summaries, std::size_t first,
                                        std::size_t end, double pointsEach, double reference, double scale) {
    if (end - first == 1)
        return ScaledMoments::of(summaries[first], pointsEach, reference, scale);
    const std::size_t middle = first + (end - first) / 2;
    return ScaledMoments::merged(mergedMoments(summaries, first, middle, pointsEach, reference, scale),
                                 mergedMoments(summaries, middle, end, pointsEach, reference, scale));
}

ScaledMoments PointStore::blockMoments(std::size_t first, std::size_t end, double reference,
                                       double scale) const {
    return mergedMoments(blocks_, first, end, double(blockSize), reference, scale);
}

ScaledMoments PointStore::wholeBlockMoments(std::size_t first, std::size_t end, double reference,
                                            double scale) const {
    const std::size_t firstSpan = (first + blocksPerSpan - 1) / blocksPerSpan;
    const std::size_t endSpan = std::min(spans_.size(), end / blocksPerSpan);
    if (firstSpan >= endSpan)
        return blockMoments(first, end, reference, scale);
    ScaledMoments moments =
        mergedMoments(spans_, firstSpan, endSpan, double(blockSize * blocksPerSpan), reference, scale);
    if (first < firstSpan * blocksPerSpan)
        moments =
            ScaledMoments::merged(blockMoments(first, firstSpan * blocksPerSpan, reference, scale), moments);
    if (endSpan * blocksPerSpan < end)
        moments =
            ScaledMoments::merged(moments, blockMoments(endSpan * blocksPerSpan, end, reference, scale));
    return moments;
}

}  // namespace chart
