// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/code_run.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace chart {

using namespace pointLayout;

// Keeps one byte code per point in fixed-size chunks, with the extremes of every finished block
// and the extremes and code counts of every finished span, so that long ranges are answered from
// summaries. Appending reserves room, copies the codes, then closes the blocks and spans they
// complete. A ranked run carries its unfinished block and span in openBlock_ and openSpan_ from
// one append to the next, so whatever shortens the run must rebuild them. Holders take one of two
// slots and report the size they need; when one shrinks, the run is cut to the larger held size.
bool CodeRun::holds(std::size_t index, std::span<const std::uint8_t> codes) const {
    // The index is tested first, so that size_ - index cannot wrap around.
    if (index > size_ || codes.size() > size_ - index)
        return false;
    for (std::size_t done = 0; done < codes.size();) {
        const std::size_t at = index + done;
        const std::size_t count = std::min(chunkSize - (at & chunkMask), codes.size() - done);
        if (std::memcmp(chunks_[at >> chunkBits].get() + (at & chunkMask), codes.data() + done, count) != 0)
            return false;
        done += count;
    }
    return true;
}

namespace {

// How many parts a run of `count` from `index` on has, cut every `every`.
std::size_t partsOf(std::size_t index, std::size_t count, std::size_t every) {
    // Counts the cuts touched by the first and the last element: index 100, count 50, every 64
    // gives 149 / 64 - 100 / 64 + 1 = 2 parts. An empty run is tested apart, since index + count -
    // 1 would wrap at index 0.
    return count == 0 ? 0 : (index + count - 1) / every - index / every + 1;
}

}  // namespace

void CodeRun::append(std::span<const std::uint8_t> codes, const double* values,
                     const measurement::LowByteSummary* summary) {
    const bool ranked = rank_ != Rank::byValue;
    // A summary is taken only if it starts where this run ends and is cut at the same block and
    // span borders; otherwise the parts would be added to the wrong blocks.
    const bool fits = summary && summary->firstIndex == size_ &&
                      summary->blockParts.size() == partsOf(size_, codes.size(), blockSize) &&
                      summary->spanParts.size() == partsOf(size_, codes.size(), spanSize);
    reserve(size_ + codes.size());
    if (ranked && !fits) {
        try {
            own_.summarise(codes, size_);
        } catch (...) {
            // Drops the chunks reserved beyond size_, so that a failed append leaves the run as it
            // was.
            truncate(size_);
            throw;
        }
        summary = &own_;
    }
    for (std::size_t done = 0; done < codes.size();) {
        const std::size_t at = size_ + done;
        const std::size_t count = std::min(chunkSize - (at & chunkMask), codes.size() - done);
        std::memcpy(chunks_[at >> chunkBits].get() + (at & chunkMask), codes.data() + done, count);
        done += count;
    }
    // Room was reserved: from here on nothing fails.
    if (ranked) {
        takeIn(*summary, size_ + codes.size());
        return;
    }
    // The size goes up first, because the loops below close every block and span that lies wholly
    // within it.
    size_ += codes.size();
    while ((blocks_.size() + 1) * blockSize <= size_)
        blocks_.push_back(extremesOfBlock(blocks_.size() * blockSize, values));
    while ((spans_.size() + 1) * blocksPerSpan <= blocks_.size()) {
        const std::size_t first = spans_.size() * blocksPerSpan;
        CodeSpan span{extremesOfBlocks(first, first + blocksPerSpan, values), {}};
        measurement::countBytes(
            {chunks_[(first * blockSize) >> chunkBits].get() + ((first * blockSize) & chunkMask), spanSize},
            span.counts);
        spans_.push_back(span);
    }
}

// Adds the parts of a summary to the open block and span and closes those that fill up. With a
// blockSize of 4, going from size 6 to 13, the parts end at 8, 12 and 13: the first completes the
// open block, the second is a block of its own, the third stays open.
void CodeRun::takeIn(const measurement::LowByteSummary& summary, std::size_t size) noexcept {
    const auto extremes = [this](measurement::LowByteSummary::ByteRange range) {
        return rank_ == Rank::ascending ? CodeExtremes{range.least, range.greatest}
                                        : CodeExtremes{range.greatest, range.least};
    };
    std::size_t at = size_;
    for (const measurement::LowByteSummary::ByteRange& part : summary.blockParts) {
        openBlock_ = at % blockSize == 0 ? part
                                         : measurement::LowByteSummary::ByteRange{
                                               std::min(openBlock_.least, part.least),
                                               std::max(openBlock_.greatest, part.greatest)};
        at = std::min((at / blockSize + 1) * blockSize, size);
        if (at % blockSize == 0)
            blocks_.push_back(extremes(openBlock_));
    }
    // The spans come after the blocks, because a closing span takes its extremes from blocks_.
    at = size_;
    for (const measurement::LowByteSummary::ByteCounts& part : summary.spanParts) {
        for (std::size_t code = 0; code < openSpan_.size(); ++code)
            openSpan_[code] += part[code];
        at = std::min((at / spanSize + 1) * spanSize, size);
        if (at % spanSize == 0) {
            const std::size_t first = spans_.size() * blocksPerSpan;
            // Comparing by rank never reads the values, so a null pointer will do here.
            spans_.push_back({extremesOfBlocks(first, first + blocksPerSpan, nullptr), openSpan_});
            openSpan_ = {};
        }
    }
    size_ = size;
}

void CodeRun::summariseOpenParts() noexcept {
    if (rank_ == Rank::byValue)
        return;
    // Counted again from the codes, since counts cannot be taken back out after a cut.
    openSpan_ = {};
    const std::size_t spanBegin = spans_.size() * spanSize;
    // Without this test, a run ending on a span border could read a chunk that does not exist.
    if (spanBegin < size_)
        measurement::countBytes(
            {chunks_[spanBegin >> chunkBits].get() + (spanBegin & chunkMask), size_ - spanBegin}, openSpan_);
    // The neutral start: any code lowers 255 or equals it, and raises 0 or equals it.
    openBlock_ = {255, 0};
    for (std::size_t i = blocks_.size() * blockSize; i < size_; ++i)
        openBlock_ = {std::min(openBlock_.least, code(i)), std::max(openBlock_.greatest, code(i))};
}

// Makes all the room an append needs, so that the later push_backs cannot fail. If a chunk cannot
// be had, those already added are dropped again.
void CodeRun::reserve(std::size_t size) {
    reserveSummaries(blocks_, size / blockSize);
    reserveSummaries(spans_, size / spanSize);
    const std::size_t chunks = (size + chunkMask) >> chunkBits;
    try {
        while (chunks_.size() < chunks)
            chunks_.push_back(makeLargeArray<std::uint8_t>(chunkSize));
    } catch (...) {
        chunks_.resize((size_ + chunkMask) >> chunkBits);
        throw;
    }
}

// Never lengthens the run. The size is set first, since the chunks, blocks, spans and open parts
// are all cut to fit it.
void CodeRun::truncate(std::size_t size) noexcept {
    size_ = std::min(size_, size);
    chunks_.resize((size_ + chunkMask) >> chunkBits);
    blocks_.resize(std::min(blocks_.size(), size_ / blockSize));
    spans_.resize(std::min(spans_.size(), blocks_.size() / blocksPerSpan));
    summariseOpenParts();
}

std::shared_ptr<CodeRun> CodeRun::copyOfFirst(std::size_t size) const {
    auto copy = std::make_shared<CodeRun>(rank_);
    size = std::min(size, size_);
    copy->reserve(size);
    for (std::size_t first = 0; first < size; first += chunkSize)
        std::memcpy(copy->chunks_[first >> chunkBits].get(), chunks_[first >> chunkBits].get(),
                    std::min(chunkSize, size - first));
    copy->size_ = size;
    // Only whole blocks are taken over; the rest of the copy is summarised anew as its open parts.
    copy->blocks_.assign(blocks_.begin(), blocks_.begin() + std::ptrdiff_t(size / blockSize));
    copy->spans_.assign(spans_.begin(),
                        spans_.begin() + std::ptrdiff_t(copy->blocks_.size() / blocksPerSpan));
    copy->summariseOpenParts();
    return copy;
}

// Adds to `counts` without clearing them. With a spanSize of 8, the range 5 to 27 takes spans 1
// and 2 from their stored counts and reads only codes 5 to 7 and 24 to 26. Neither rest contains a
// finished span, so the recursion goes one level deep.
void CodeRun::count(std::size_t begin, std::size_t end, std::array<std::uint64_t, 256>& counts) const {
    const std::size_t firstSpan = (begin + spanSize - 1) / spanSize;
    const std::size_t endSpan = std::min(spans_.size(), end / spanSize);
    if (firstSpan < endSpan) {
        count(begin, firstSpan * spanSize, counts);
        for (std::size_t span = firstSpan; span < endSpan; ++span)
            for (std::size_t code = 0; code < counts.size(); ++code)
                counts[code] += spans_[span].counts[code];
        count(endSpan * spanSize, end, counts);
        return;
    }
    // Less than two spans: each piece's counts fit their 32 bits.
    for (std::size_t at = begin; at < end;) {
        const std::size_t piece = std::min(chunkSize - (at & chunkMask), end - at);
        measurement::LowByteSummary::ByteCounts pieceCounts{};
        measurement::countBytes({chunks_[at >> chunkBits].get() + (at & chunkMask), piece}, pieceCounts);
        for (std::size_t code = 0; code < counts.size(); ++code)
            counts[code] += pieceCounts[code];
        at += piece;
    }
}

CodeExtremes CodeRun::extremesOfBlock(std::size_t first, const double* values) const {
    const std::uint8_t* codes = chunks_[first >> chunkBits].get() + (first & chunkMask);
    if (rank_ == Rank::byValue) {
        CodeExtremes extremes{codes[0], codes[0]};
        for (std::size_t i = 1; i < blockSize; ++i) {
            extremes.lowest = lower(extremes.lowest, codes[i], values);
            extremes.highest = higher(extremes.highest, codes[i], values);
        }
        return extremes;
    }
    // Ranked with the codes: the least and greatest code, found a vector at a time.
    std::uint8_t least = 255;
    std::uint8_t greatest = 0;
    for (std::size_t i = 0; i < blockSize; ++i) {
        least = std::min(least, codes[i]);
        greatest = std::max(greatest, codes[i]);
    }
    return rank_ == Rank::ascending ? CodeExtremes{least, greatest} : CodeExtremes{greatest, least};
}

// Needs at least one block, as the first one is the starting point.
CodeExtremes CodeRun::extremesOfBlocks(std::size_t first, std::size_t end, const double* values) const {
    CodeExtremes extremes = blocks_[first];
    for (std::size_t block = first + 1; block < end; ++block) {
        extremes.lowest = lower(extremes.lowest, blocks_[block].lowest, values);
        extremes.highest = higher(extremes.highest, blocks_[block].highest, values);
    }
    return extremes;
}

std::uint8_t CodeRun::lower(std::uint8_t first, std::uint8_t second, const double* values) const {
    switch (rank_) {
    case Rank::ascending:
        return std::min(first, second);
    case Rank::descending:
        return std::max(first, second);
    case Rank::byValue:
        break;
    }
    // On equal values the first code stays.
    return values[second] < values[first] ? second : first;
}

std::uint8_t CodeRun::higher(std::uint8_t first, std::uint8_t second, const double* values) const {
    switch (rank_) {
    case Rank::ascending:
        return std::max(first, second);
    case Rank::descending:
        return std::min(first, second);
    case Rank::byValue:
        break;
    }
    return values[second] > values[first] ? second : first;
}

// Gives the index of a free slot, or -1 when both are taken. A new holder starts at size 0, so it
// keeps no codes alive until it reports a size.
int CodeRun::hold() {
    for (int slot = 0; slot < int(held_.size()); ++slot) {
        if (!held_[slot]) {
            held_[slot] = true;
            heldSizes_[slot] = 0;
            return slot;
        }
    }
    return -1;
}

void CodeRun::setHeldSize(int slot, std::size_t size) noexcept {
    heldSizes_[slot] = size;
    // With the slots at 100 and 60, shrinking the first to 40 cuts the run to 60, since the other
    // holder still reads that far.
    if (size < size_)
        truncate(std::max(held_[0] ? heldSizes_[0] : 0, held_[1] ? heldSizes_[1] : 0));
}

void CodeRun::release(int slot) noexcept {
    // Freed first, so that the slot no longer counts when the run is cut to what the other holder
    // needs.
    held_[slot] = false;
    setHeldSize(slot, 0);
}

CodeRunHold::CodeRunHold(CodeRunHold&& other) noexcept
    : run_(std::move(other.run_)), slot_(std::exchange(other.slot_, -1)) {}

CodeRunHold& CodeRunHold::operator=(CodeRunHold&& other) noexcept {
    if (this != &other) {
        // Gives back the slot held so far, which would otherwise stay taken in the old run.
        reset();
        run_ = std::move(other.run_);
        slot_ = std::exchange(other.slot_, -1);
    }
    return *this;
}

bool CodeRunHold::hold(std::shared_ptr<CodeRun> run) {
    // The new slot is taken before the old one is released, so that a refusal leaves this hold
    // unchanged. The run must not be null.
    const int slot = run->hold();
    if (slot < 0)
        return false;
    reset();
    run_ = std::move(run);
    slot_ = slot;
    return true;
}

void CodeRunHold::reset() noexcept {
    if (run_)
        run_->release(slot_);
    run_.reset();
    // With the run gone and the slot at -1, a second reset does nothing.
    slot_ = -1;
}

}  // namespace chart
