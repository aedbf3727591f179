// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/code_run.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace chart {

using namespace pointLayout;

bool CodeRun::holds(std::size_t index, std::span<const std::uint8_t> codes) const {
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

void CodeRun::append(std::span<const std::uint8_t> codes, const double* values) {
    reserve(size_ + codes.size());
    for (std::size_t done = 0; done < codes.size();) {
        const std::size_t at = size_ + done;
        const std::size_t count = std::min(chunkSize - (at & chunkMask), codes.size() - done);
        std::memcpy(chunks_[at >> chunkBits].get() + (at & chunkMask), codes.data() + done, count);
        done += count;
    }
    size_ += codes.size();
    // Room was reserved: from here on nothing fails.
    while ((blocks_.size() + 1) * blockSize <= size_)
        blocks_.push_back(extremesOfBlock(blocks_.size() * blockSize, values));
    while ((spans_.size() + 1) * blocksPerSpan <= blocks_.size()) {
        const std::size_t first = spans_.size() * blocksPerSpan;
        CodeSpan span{extremesOfBlocks(first, first + blocksPerSpan, values), {}};
        std::array<std::uint64_t, 256> counts{};
        count(first * blockSize, (first + blocksPerSpan) * blockSize, counts);
        std::ranges::copy(counts, span.counts.begin());
        spans_.push_back(span);
    }
}

void CodeRun::reserve(std::size_t size) {
    const std::size_t blocks = size / blockSize;
    if (blocks_.capacity() < blocks)
        blocks_.reserve(std::max(blocks, 2 * blocks_.capacity()));
    const std::size_t spans = blocks / blocksPerSpan;
    if (spans_.capacity() < spans)
        spans_.reserve(std::max(spans, 2 * spans_.capacity()));
    const std::size_t chunks = (size + chunkMask) >> chunkBits;
    try {
        while (chunks_.size() < chunks)
            chunks_.push_back(makeLargeArray<std::uint8_t>(chunkSize));
    } catch (...) {
        chunks_.resize((size_ + chunkMask) >> chunkBits);
        throw;
    }
}

void CodeRun::truncate(std::size_t size) noexcept {
    size_ = std::min(size_, size);
    chunks_.resize((size_ + chunkMask) >> chunkBits);
    blocks_.resize(std::min(blocks_.size(), size_ / blockSize));
    spans_.resize(std::min(spans_.size(), blocks_.size() / blocksPerSpan));
}

std::shared_ptr<CodeRun> CodeRun::copyOfFirst(std::size_t size) const {
    auto copy = std::make_shared<CodeRun>(rank_);
    size = std::min(size, size_);
    copy->reserve(size);
    for (std::size_t first = 0; first < size; first += chunkSize)
        std::memcpy(copy->chunks_[first >> chunkBits].get(), chunks_[first >> chunkBits].get(),
                    std::min(chunkSize, size - first));
    copy->size_ = size;
    copy->blocks_.assign(blocks_.begin(), blocks_.begin() + std::ptrdiff_t(size / blockSize));
    copy->spans_.assign(spans_.begin(),
                        spans_.begin() + std::ptrdiff_t(copy->blocks_.size() / blocksPerSpan));
    return copy;
}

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
    // Four tallies, so that runs of one code do not wait on one counter.
    std::array<std::array<std::uint32_t, 256>, 4> tallies{};
    for (std::size_t at = begin; at < end;) {
        const std::size_t piece = std::min({chunkSize - (at & chunkMask), end - at, std::size_t{1} << 30});
        const std::uint8_t* codes = chunks_[at >> chunkBits].get() + (at & chunkMask);
        std::size_t i = 0;
        for (; i + 4 <= piece; i += 4) {
            ++tallies[0][codes[i]];
            ++tallies[1][codes[i + 1]];
            ++tallies[2][codes[i + 2]];
            ++tallies[3][codes[i + 3]];
        }
        for (; i < piece; ++i)
            ++tallies[0][codes[i]];
        at += piece;
    }
    for (const auto& tally : tallies)
        for (std::size_t code = 0; code < counts.size(); ++code)
            counts[code] += tally[code];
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
    if (size < size_)
        truncate(std::max(held_[0] ? heldSizes_[0] : 0, held_[1] ? heldSizes_[1] : 0));
}

void CodeRun::release(int slot) noexcept {
    held_[slot] = false;
    setHeldSize(slot, 0);
}

CodeRunHold::CodeRunHold(CodeRunHold&& other) noexcept
    : run_(std::move(other.run_)), slot_(std::exchange(other.slot_, -1)) {}

CodeRunHold& CodeRunHold::operator=(CodeRunHold&& other) noexcept {
    if (this != &other) {
        reset();
        run_ = std::move(other.run_);
        slot_ = std::exchange(other.slot_, -1);
    }
    return *this;
}

bool CodeRunHold::hold(std::shared_ptr<CodeRun> run) {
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
    slot_ = -1;
}

}  // namespace chart
