// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/point_store.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "chart/counted_statistics.h"

namespace chart {

namespace {

// Keeps points in ascending X and answers searches, Y limits and statistics over index ranges. X
// stays implied, as the first X plus the index, until a point breaks that sequence; Y can be held
// as one-byte codes into a small table of values until a value finds no code or a point has to be
// merged in, and then turns into doubles in chunks. Whole blocks of points, and spans of whole
// blocks, have summaries; in coded form the code run holds them, and two stores can share one run.
// Queries take the middle of a range from summaries and read the points at its ragged ends. An
// append that fails trims the store back to the points it had.
Limits widened(Limits limits, double y) { return {std::min(limits.minimum, y), std::max(limits.maximum, y)}; }

// Chunks added up to `count`.
template <class T>
void addChunks(std::vector<LargeArray<T>>& chunks, std::size_t count, std::size_t chunkSize) {
    // Chunks made before an allocation fails stay in the list; the callers catch the exception and
    // trim them with keepFirst().
    while (chunks.size() < count)
        chunks.push_back(makeLargeArray<T>(chunkSize));
}

// The minimum keeps resize() from growing the list, as it would for xs_, which is empty while X is
// implied.
template <class T>
void dropChunksFrom(std::vector<LargeArray<T>>& chunks, std::size_t count) {
    chunks.resize(std::min(chunks.size(), count));
}

// Codes stand for values bit for bit, so that 0.0 and -0.0 stay apart.
bool sameBits(double a, double b) {
    // Unlike ==, this also matches a NaN with a NaN of the same bits, so a repeated NaN finds its
    // code again instead of using up a new one.
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// How a table's values rank with its indexes; equal neighbours must be the
// same bits, so that any of them stands for the others.
CodeRun::Rank rankOf(std::span<const double> values) {
    // Tries ascending, then descending. {1, 2, 2, 5} is ascending and {5, 2, 1} descending, while
    // {0.0, -0.0} is byValue: neither zero is less than the other, yet their bits differ. A table
    // of one repeated value counts as ascending.
    const auto ranks = [values](auto before) {
        for (std::size_t i = 1; i < values.size(); ++i)
            if (!before(values[i - 1], values[i]) && !sameBits(values[i - 1], values[i]))
                return false;
        return true;
    };
    if (ranks(std::less<>()))
        return CodeRun::Rank::ascending;
    if (ranks(std::greater<>()))
        return CodeRun::Rank::descending;
    return CodeRun::Rank::byValue;
}

}  // namespace

// A point at or after the last X goes on the end. An earlier one is merged in as a run of one,
// which turns the whole store into kept X and plain doubles.
void PointStore::append(double x, double y) {
    if (size_ == 0 || x >= this->x(size_ - 1)) {
        pushBack(x, y);
        return;
    }
    appendRun(x, std::span<const double>(&y, 1));
}

// The values lie at firstX, firstX + 1, and so on, so comparing firstX with the last stored X is
// enough to tell that the whole run goes on the end.
void PointStore::appendRun(double firstX, std::span<const double> ys) {
    if (ys.empty())
        return;
    if (size_ == 0 || firstX >= x(size_ - 1)) {
        const std::size_t before = size_;
        try {
            for (std::size_t i = 0; i < ys.size(); ++i)
                pushBack(firstX + double(i), ys[i]);
        } catch (...) {
            // Takes off the points pushed before the failure. A change to kept X or to doubles may
            // remain, but the earlier points read the same in either form.
            keepFirst(before);
            throw;
        }
        return;
    }
    // Merged in place from the back: a stored point moves up by the number of
    // new points that go before it, and equal X keeps the stored point first.
    decodeAll();
    // The merge writes through xs_ and ys_, so both must exist as doubles first, and the old size
    // is noted before grow() changes it.
    keepX();
    std::size_t stored = size_;
    grow(ys.size());
    std::size_t to = size_;
    // With X 0, 1, 2, 3 stored and new points at 1.5 and 2.5, the slots fill from 5 down with 3,
    // 2.5, 2, 1.5, and the loop ends at slot 2. The slot being written is `stored` + `fresh` - 1,
    // which is not below `stored` while new points remain, so no stored point is overwritten
    // before it has moved.
    for (std::size_t fresh = ys.size(); fresh > 0;) {
        const double freshX = firstX + double(fresh - 1);
        --to;
        double& toX = xs_[to >> chunkBits][to & chunkMask];
        double& toY = ys_[to >> chunkBits][to & chunkMask];
        // The strict comparison is what puts a new point behind stored points of equal X.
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

// Tries three ways, cheapest first: the low bytes serve as codes themselves, or they are
// translated to codes this store already has or can add, or they are looked up as doubles and go
// through appendRun().
void PointStore::appendTabulatedRun(double firstX, const LowByteTable& yOfLowByte, LowByteRun lowBytes,
                                    const measurement::LowByteSummary* summary) {
    if (lowBytes.empty())
        return;
    const bool continuesInBytes = coded_ && continuesRun(firstX);
    // The table is adopted only if the run can stay coded, because adopting fills codeValues_ as a
    // side effect.
    const bool byteIsCode = continuesInBytes && adoptTableAsCodes(yOfLowByte);
    std::array<std::uint8_t, 256> codes;
    // `codes` is filled just for the bytes that occur in the run, and those are the entries the
    // translation below reads.
    if (!continuesInBytes || (!byteIsCode && !codesFor(yOfLowByte, lowBytes, codes))) {
        std::vector<double> ys(lowBytes.size());
        std::ranges::transform(lowBytes, ys.begin(),
                               [&yOfLowByte](std::uint8_t lowByte) { return yOfLowByte[lowByte]; });
        appendRun(firstX, ys);
        return;
    }
    if (size_ == 0)
        firstX_ = firstX;
    // Whole files arrive this way, their low bytes the codes.
    if (byteIsCode) {
        appendCodes(lowBytes, rankOf(yOfLowByte), summary);
        return;
    }
    std::vector<std::uint8_t> coded(lowBytes.size());
    std::ranges::transform(lowBytes, coded.begin(),
                           [&codes](std::uint8_t lowByte) { return codes[lowByte]; });
    appendCodes(coded, CodeRun::Rank::byValue);
}

// Lets two stores filled from the same bytes share one code run, each with its own table of
// values. The run keeps the extremes of its blocks as codes, which codeLimitsOf() looks up in this
// store's values, so both tables must order the codes the same way; byValue gives no such order.
void PointStore::appendTabulatedRunBeside(const PointStore& partner, double firstX,
                                          const LowByteTable& yOfLowByte, LowByteRun lowBytes,
                                          const measurement::LowByteSummary* summary) {
    // Joined from the start only, where the partner's codes are the bytes.
    const bool joins = size_ == 0 && !codes_ && codeValues_.empty() && partner.coded_ && partner.codes_ &&
                       partner.codesAreTable_ && !partner.keepsX_ && partner.firstX_ == firstX &&
                       partner.size_ == lowBytes.size() && partner.codes_->rank() != CodeRun::Rank::byValue &&
                       partner.codes_->rank() == rankOf(yOfLowByte);
    // Holding the run adds no points yet. The append below finds the run longer than this store
    // and compares the bytes: equal ones just move the size on, others make appendCodes() take its
    // own copy.
    if (joins)
        codes_.hold(partner.codes_.run());
    // Where the run holds these bytes already, they are taken as they are.
    appendTabulatedRun(firstX, yOfLowByte, lowBytes, summary);
}

// The comparison is exact: with a first X of 10 and 5 points, only 15 continues the run. Once X is
// kept, a store with points no longer continues one.
bool PointStore::continuesRun(double firstX) const {
    return size_ == 0 || (!keepsX_ && firstX == firstX_ + double(size_));
}

// Expects x at or after the last X. The change to kept X comes before the point is counted, so
// that keepX() fills in the implied X of the earlier points alone.
void PointStore::pushBack(double x, double y) {
    if (size_ == 0)
        firstX_ = x;
    else if (!continuesRun(x))
        keepX();
    // The code is -1 for a store of doubles too, where decodeAll() returns at once. For a coded
    // store it means the table is full, and decoding clears coded_, so the test below takes the
    // branch for doubles.
    const int code = coded_ ? codeOf(y) : -1;
    if (code < 0)
        decodeAll();
    if (coded_) {
        const auto byte = static_cast<std::uint8_t>(code);
        // The rank matters only to a new run.
        const bool ranked = !codes_ && codesAreTable_;
        // Ranking walks the whole table, so it is left out for points that join an existing run.
        appendCodes(std::span(&byte, 1), ranked ? rankOf(codeValues_) : CodeRun::Rank::byValue);
    } else {
        // grow() has already counted the point, hence size_ - 1 for its slot, and made room for
        // the summaries that a completed block adds below.
        grow(1);
        ys_.back()[(size_ - 1) & chunkMask] = y;
        if (size_ % blockSize == 0) {
            blocks_.push_back(summarise(size_ - blockSize, size_));
            summariseSpansFrom(spans_.size());
        }
    }
    if (keepsX_)
        xs_.back()[(size_ - 1) & chunkMask] = x;
}

// Adds codes whose values are already in codeValues_. Where X is kept, this makes room for it and
// the caller writes it afterwards. The size changes last, so a failure leaves the old points in
// place.
void PointStore::appendCodes(std::span<const std::uint8_t> codes, CodeRun::Rank rank,
                             const measurement::LowByteSummary* summary) {
    const std::size_t size = size_ + codes.size();
    try {
        if (keepsX_)
            addChunks(xs_, (size + chunkMask) >> chunkBits, chunkSize);
        if (!codes_) {
            CodeRunHold run;
            run.hold(std::make_shared<CodeRun>(rank));
            codes_ = std::move(run);
        }
        // A partner has gone on with other codes: this store keeps its own.
        if (codes_->size() > size_ && !codes_->holds(size_, codes)) {
            // The copy is made before the shared run is let go, and the partner's run stays
            // unchanged.
            CodeRunHold own;
            own.hold(codes_->copyOfFirst(size_));
            codes_ = std::move(own);
        }
        // A run still longer than this store already holds these codes, so there is nothing to
        // append and the store just takes in more of it.
        if (codes_->size() == size_)
            codes_->append(codes, codeValues_.data(), summary);
    } catch (...) {
        keepFirst(size_);
        throw;
    }
    size_ = size;
    codes_.setSize(size_);
}

// Finds the code of a value or gives it the next free one: with three values in the table, a new
// value becomes code 3. A code must fit a byte, so the 257th value gets -1.
int PointStore::codeOf(double y) {
    for (std::size_t code = 0; code < codeValues_.size(); ++code)
        if (sameBits(codeValues_[code], y))
            return static_cast<int>(code);
    if (codeValues_.size() == 256)
        return -1;
    codeValues_.push_back(y);
    return static_cast<int>(codeValues_.size()) - 1;
}

// Succeeds if the table matches codeValues_ bit for bit, or if there were no values yet and it has
// just become them. After that a low byte is its own code, even where two bytes stand for the same
// value.
bool PointStore::adoptTableAsCodes(const LowByteTable& yOfLowByte) {
    // A file's batches share one table: its values become the codes once.
    if (codeValues_.empty()) {
        codeValues_.assign(yOfLowByte.begin(), yOfLowByte.end());
        codesAreTable_ = true;
    }
    return codeValues_.size() == yOfLowByte.size() &&
           std::memcmp(codeValues_.data(), yOfLowByte.data(), sizeof(LowByteTable)) == 0;
}

// Looks up just the bytes that occur, so unused table entries take up no codes. Values added
// before a failure stay, but the caller then appends doubles, and the value without a code makes
// pushBack() decode and clear the table.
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

// Changes the store from codes to doubles without changing what it reads. All allocation is done
// before the first member holding points is replaced, so running out of memory leaves the coded
// form usable.
void PointStore::decodeAll() {
    if (!coded_)
        return;
    // The codes go only once every double, and room for the summaries, is
    // in place.
    const std::size_t chunks = (size_ + chunkMask) >> chunkBits;
    std::vector<Chunk<double>> decoded;
    decoded.reserve(chunks);
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
        decoded.push_back(makeLargeArray<double>(chunkSize));
        const std::size_t first = chunk << chunkBits;
        const std::size_t count = std::min(chunkSize, size_ - first);
        // y() must still read the codes here, so coded_ is cleared only after this loop.
        for (std::size_t i = 0; i < count; ++i)
            decoded.back()[i] = y(first + i);
    }
    blocks_.reserve(size_ / blockSize);
    spans_.reserve(size_ / blockSize / blocksPerSpan);
    ys_ = std::move(decoded);
    codes_.reset();
    codeValues_.clear();
    codesAreTable_ = false;
    coded_ = false;
    // Must follow the move into ys_, since summarise() reads the doubles there. The summaries fit
    // in the room reserved above.
    summariseFrom(0);
}

// Writes out the X implied until now, by the same sum of first X and index that continuesRun()
// compares with. The list is built aside and moved in whole, so a failed allocation leaves X
// implied.
void PointStore::keepX() {
    if (keepsX_)
        return;
    const std::size_t chunks = (size_ + chunkMask) >> chunkBits;
    std::vector<Chunk<double>> xs;
    xs.reserve(chunks);
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
        xs.push_back(makeLargeArray<double>(chunkSize));
        const std::size_t first = chunk << chunkBits;
        const std::size_t count = std::min(chunkSize, size_ - first);
        for (std::size_t i = 0; i < count; ++i)
            xs.back()[i] = firstX_ + double(first + i);
    }
    xs_ = std::move(xs);
    keepsX_ = true;
}

// Counts the new points before they have values: the caller must write their Y, their X where it
// is kept, and any summaries they complete.
void PointStore::grow(std::size_t count) {
    const std::size_t size = size_ + count;
    const std::size_t chunks = (size + chunkMask) >> chunkBits;
    try {
        pointLayout::reserveSummaries(blocks_, size / blockSize);
        pointLayout::reserveSummaries(spans_, size / blockSize / blocksPerSpan);
        addChunks(ys_, chunks, chunkSize);
        if (keepsX_)
            addChunks(xs_, chunks, chunkSize);
    } catch (...) {
        keepFirst(size_);
        throw;
    }
    size_ = size;
}

// Cuts the store to its first `count` points. Trimming spare chunks matters because pushBack()
// writes to the last chunk in the list, which must be the one holding the last point. A block
// summary goes as soon as one of its points does: two and a half blocks of points keep two
// summaries.
void PointStore::keepFirst(std::size_t count) noexcept {
    if (count == 0) {
        clear();
        return;
    }
    size_ = count;
    const std::size_t chunks = (count + chunkMask) >> chunkBits;
    if (codes_)
        codes_.setSize(count);
    dropChunksFrom(ys_, chunks);
    dropChunksFrom(xs_, chunks);
    blocks_.resize(std::min(blocks_.size(), count / blockSize));
    spans_.resize(std::min(spans_.size(), blocks_.size() / blocksPerSpan));
}

void PointStore::summariseFrom(std::size_t index) {
    blocks_.resize(std::min(blocks_.size(), index / blockSize));
    // Worked out before the loop adds blocks: afterwards blocks_.size() would count rebuilt blocks
    // too, and spans covering changed points would be kept.
    const std::size_t firstSpan = std::min(spans_.size(), blocks_.size() / blocksPerSpan);
    for (std::size_t begin = blocks_.size() * blockSize; begin + blockSize <= size_; begin += blockSize)
        blocks_.push_back(summarise(begin, begin + blockSize));
    summariseSpansFrom(firstSpan);
}

// Summarises complete groups of blocks; blocks after the last whole span wait until their span
// fills. Both callers pass at most the current number of spans, so the resize only drops.
void PointStore::summariseSpansFrom(std::size_t first) {
    spans_.resize(first);
    for (std::size_t end = (first + 1) * blocksPerSpan; end <= blocks_.size(); end += blocksPerSpan)
        spans_.push_back(summariseBlocks(end - blocksPerSpan, end));
}

YSummary PointStore::summariseBlocks(std::size_t first, std::size_t end) const {
    const Limits limits = limitsOf(blocks_, first, end);
    // With an infinity or NaN among the limits there is no usable middle or scale, so the
    // deviation is NaN and only the limits carry meaning.
    if (!std::isfinite(limits.minimum) || !std::isfinite(limits.maximum))
        return {limits.minimum, limits.maximum, 0, std::numeric_limits<double>::quiet_NaN()};
    // Halving before subtracting avoids overflow: for -1.5e308 and 1.5e308 the plain difference
    // would be infinite, while this gives 1.5e308.
    const double scale = scaleFor(limits.maximum / 2 - limits.minimum / 2);
    const ScaledMoments moments = blockMoments(first, end, middleOf(limits.minimum, limits.maximum), scale);
    // The third value is the mean's distance from the middle of the limits, not the mean itself,
    // so small offsets survive beside large values.
    return {limits.minimum, limits.maximum, moments.mean / scale, std::sqrt(moments.variance) / scale};
}

Limits PointStore::limitsOf(const std::vector<YSummary>& summaries, std::size_t first, std::size_t end) {
    Limits limits{summaries[first].lowest, summaries[first].highest};
    for (std::size_t i = first + 1; i < end; ++i)
        limits = {std::min(limits.minimum, summaries[i].lowest),
                  std::max(limits.maximum, summaries[i].highest)};
    return limits;
}

// Reads ys_, so it works only for a store of doubles. yStatistics() also calls it for parts of a
// block.
YSummary PointStore::summarise(std::size_t begin, std::size_t end) const {
    // Within one block, so within one chunk: read straight from it.
    const std::size_t count = end - begin;
    const double* ys = ys_[begin >> chunkBits].get() + (begin & chunkMask);
    return summariseY([ys](std::size_t i) { return ys[i]; }, 0, count);
}

// The range must hold at least one point, as the first Y starts the limits.
Limits PointStore::scan(std::size_t begin, std::size_t end) const {
    Limits limits{y(begin), y(begin)};
    for (std::size_t i = begin + 1; i < end; ++i)
        limits = widened(limits, y(i));
    return limits;
}

// Binary search: points before `low` are not past, points from `high` on are. Gives size_ if no
// point is past, and 0 for an empty store.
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

// For X 1, 2, 2, 3 the lower bound of 2 is index 1 and its upper bound is index 3, one after the
// last equal point.
std::size_t PointStore::lowerBound(double x) const {
    return firstIndexWhere([x](double pointX) { return pointX >= x; });
}

std::size_t PointStore::upperBound(double x) const {
    return firstIndexWhere([x](double pointX) { return pointX > x; });
}

// Among points of equal X the last is chosen, and a tie goes to the higher X: for X 1, 2, 2, 4 and
// x = 3 both distances are 1, so the result is index 3. Before the first point it gives the last
// point of the first X, and for an empty store size_.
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
    // The maximum turns a reversed range into an empty one: for X 1, 2, 2, 3 and limits 3 to 1,
    // the begin is 3 and the upper bound 1, which gives {3, 3}.
    return {begin, std::max(begin, upperBound(xRange.maximum))};
}

Limits PointStore::yLimits(std::size_t begin, std::size_t end) const {
    // Rounds the begin up and the end down to whole blocks. If blocks held 4 points, 3 to 14 would
    // use blocks 1 and 2 and scan points 3, 12 and 13.
    const std::size_t firstWhole = (begin + blockSize - 1) / blockSize;
    const std::size_t endWhole = end / blockSize;
    if (firstWhole >= endWhole)
        return scan(begin, end);
    const auto widenedBy = [](Limits limits, Limits more) {
        return Limits{std::min(limits.minimum, more.minimum), std::max(limits.maximum, more.maximum)};
    };
    const std::size_t firstSpan = (firstWhole + blocksPerSpan - 1) / blocksPerSpan;
    // Bounded by the range as well as by the spans there are, since a shared run can reach beyond
    // this store's points.
    const std::size_t endSpan = std::min(spanCount(), endWhole / blocksPerSpan);
    Limits limits;
    if (firstSpan < endSpan) {
        limits = spanLimits(firstSpan, endSpan);
        if (firstWhole < firstSpan * blocksPerSpan)
            limits = widenedBy(limits, blockLimits(firstWhole, firstSpan * blocksPerSpan));
        if (endSpan * blocksPerSpan < endWhole)
            limits = widenedBy(limits, blockLimits(endSpan * blocksPerSpan, endWhole));
    } else {
        limits = blockLimits(firstWhole, endWhole);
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
    // The sum stands in for the mean: limits 1 and infinity give infinity, while minus and plus
    // infinity give NaN.
    if (!std::isfinite(limits.minimum) || !std::isfinite(limits.maximum))
        return {count, limits.minimum, limits.maximum, limits.minimum + limits.maximum,
                std::numeric_limits<double>::quiet_NaN()};
    if (coded_)
        return codedStatistics(begin, end, limits);
    // Distances from the middle of the values, scaled to at most 2.
    const double reference = middleOf(limits.minimum, limits.maximum);
    const double scale = scaleFor(limits.maximum / 2 - limits.minimum / 2);
    // The whole blocks between a head and a tail within a block each.
    const std::size_t headEnd = std::min(end, (begin + blockSize - 1) / blockSize * blockSize);
    // Within one block the parts do not overlap: with blocks of 4, points 5 to 7 have headEnd and
    // tailBegin both at 7, so all of it is head. As the range is not empty, at least one part is
    // added and `moments` is set.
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
    // Undoes the scaling: the mean is a scaled distance from the reference, and the root of the
    // variance carries the scale once.
    return {count, limits.minimum, limits.maximum, reference + moments->mean / scale,
            std::sqrt(moments->variance) / scale};
}

YStatistics PointStore::codedStatistics(std::size_t begin, std::size_t end, Limits limits) const {
    // Counts how often each code occurs and works from those counts, so the arithmetic runs over
    // the table's values rather than over the points.
    std::array<std::uint64_t, 256> counts{};
    codes_->count(begin, end, counts);
    std::array<CountedValue, 256> values;
    for (std::size_t code = 0; code < codeValues_.size(); ++code)
        values[code] = {codeValues_[code], counts[code]};
    YStatistics statistics = countedStatistics(std::span(values).first(codeValues_.size()));
    // The limits as yLimits() gives them, whichever of 0 and -0 comes first.
    statistics.lowest = limits.minimum;
    statistics.highest = limits.maximum;
    return statistics;
}

Limits PointStore::blockLimits(std::size_t first, std::size_t end) const {
    return coded_ ? codeLimitsOf(codes_->blocks(), first, end) : limitsOf(blocks_, first, end);
}

Limits PointStore::spanLimits(std::size_t first, std::size_t end) const {
    return coded_ ? codeLimitsOf(codes_->spans(), first, end) : limitsOf(spans_, first, end);
}

std::size_t PointStore::spanCount() const { return coded_ ? codes_->spans().size() : spans_.size(); }

// Block summaries are the extreme codes themselves, while a span wraps them in a member. The codes
// become values through this store's own table, which is how stores sharing a run get different
// limits. The range must not be empty.
template <class Summary>
Limits PointStore::codeLimitsOf(const std::vector<Summary>& summaries, std::size_t first,
                                std::size_t end) const {
    const auto extremes = [&summaries](std::size_t i) {
        if constexpr (std::is_same_v<Summary, CodeSpan>)
            return summaries[i].extremes;
        else
            return summaries[i];
    };
    Limits limits{codeValues_[extremes(first).lowest], codeValues_[extremes(first).highest]};
    for (std::size_t i = first + 1; i < end; ++i)
        limits = {std::min(limits.minimum, codeValues_[extremes(i).lowest]),
                  std::max(limits.maximum, codeValues_[extremes(i).highest])};
    return limits;
}

YStatistics PointStore::yStatisticsWithin(Limits xRange) const {
    const IndexRange within = indexRange(xRange);
    return yStatistics(within.begin, within.end);
}

// Merges by halves, so each summary passes through few merges and rounding errors stay small: 5
// summaries split into 2 and 3. The range must hold at least one, or the halving would not end.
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

// Spans replace their blocks where they lie wholly inside the range, and the blocks before and
// after them are merged in on their own side. The range must hold at least one block.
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
