// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/code_column.h"

#include <algorithm>
#include <cstring>

namespace model {

using namespace grid;

// Everything that can fail comes before the first change to size_ or the summaries. With
// Order::codes the summaries come from `summary`, or from own_ when that is missing or made for
// another place or count, and `values` is not read; with Order::values they are worked out from
// the stored codes through `values`.
void CodeColumn::append(std::span<const std::uint8_t> codes, const double* values,
                        const ReadingsSummary* summary) {
    const bool byCodes = order_ == Order::codes;
    reserve(size_ + codes.size());
    if (byCodes && !(summary && summary->fits(size_, codes.size()))) {
        try {
            own_.summarise(codes, size_);
        } catch (...) {
            // Gives back the chunks reserved for the new codes; size_ has not moved yet.
            truncate(size_);
            throw;
        }
        summary = &own_;
    }
    for (std::size_t done = 0; done < codes.size();) {
        const std::size_t at = size_ + done;
        // Each copy stops at the end of its chunk. Were a chunk 8 codes, 10 codes appended at 5
        // would be copied as 3 and then 7.
        const std::size_t count = std::min(chunkSize - (at & chunkMask), codes.size() - done);
        std::memcpy(chunks_[at >> chunkBits].get() + (at & chunkMask), codes.data() + done, count);
        done += count;
    }
    // Room was reserved: from here on nothing fails.
    if (byCodes) {
        takeIn(*summary, size_ + codes.size());
        return;
    }
    size_ += codes.size();
    // Only whole blocks are summarised; a tail waits until later appends fill its block.
    while ((blocks_.size() + 1) * blockSize <= size_)
        blocks_.push_back(
            extremesOfCodes(blocks_.size() * blockSize, (blocks_.size() + 1) * blockSize, values));
    // Comes after the blocks, since a span's extremes are merged from those of its blocks. Its
    // counts must be read from the codes.
    while ((spans_.size() + 1) * blocksPerSpan <= blocks_.size()) {
        const std::size_t first = spans_.size() * blocksPerSpan;
        CodeSpan span{extremesOfSummaries(first, first + blocksPerSpan, values), {}};
        countBytes(
            {chunks_[(first * blockSize) >> chunkBits].get() + ((first * blockSize) & chunkMask), spanSize},
            span.counts);
        spans_.push_back(span);
    }
}

// Each part covers the new codes up to the next block or span boundary, or to `size`. Were a block
// 4 codes, growing from 6 to 13 would take parts for [6, 8), [8, 12) and [12, 13): the first
// completes the open block, the second is a block by itself, the third stays open. The caller must
// have reserved room, as a failing push_back would end the program here.
void CodeColumn::takeIn(const ReadingsSummary& summary, std::size_t size) noexcept {
    std::size_t at = size_;
    for (const ByteRange& part : summary.blockParts) {
        openBlock_ = at % blockSize == 0 ? part
                                         : ByteRange{std::min(openBlock_.least, part.least),
                                                     std::max(openBlock_.greatest, part.greatest)};
        at = std::min((at / blockSize + 1) * blockSize, size);
        if (at % blockSize == 0)
            blocks_.push_back({openBlock_.least, openBlock_.greatest});
    }
    // The second pass starts from the old size again and needs the blocks pushed by the first.
    at = size_;
    for (const ByteCounts& part : summary.spanParts) {
        for (std::size_t code = 0; code < openSpan_.size(); ++code)
            openSpan_[code] += part[code];
        at = std::min((at / spanSize + 1) * spanSize, size);
        if (at % spanSize == 0) {
            const std::size_t first = spans_.size() * blocksPerSpan;
            // No table is needed: with Order::codes the codes themselves are compared.
            spans_.push_back({extremesOfSummaries(first, first + blocksPerSpan, nullptr), openSpan_});
            openSpan_ = {};
        }
    }
    size_ = size;
}

// Works out openBlock_ and openSpan_ anew from the codes after the last whole block and span.
// Order::values keeps no open parts, as append() there reads whole blocks from the chunks.
void CodeColumn::summariseOpenParts() noexcept {
    if (order_ != Order::codes)
        return;
    openSpan_ = {};
    const std::size_t spanBegin = spans_.size() * spanSize;
    // When the codes end on a span boundary there is nothing to count, and perhaps no chunk at
    // that place.
    if (spanBegin < size_)
        countBytes({chunks_[spanBegin >> chunkBits].get() + (spanBegin & chunkMask), size_ - spanBegin},
                   openSpan_);
    // The reverse of a real range, so that the first code replaces both ends.
    openBlock_ = {255, 0};
    for (std::size_t i = blocks_.size() * blockSize; i < size_; ++i)
        openBlock_ = {std::min(openBlock_.least, code(i)), std::max(openBlock_.greatest, code(i))};
}

// Makes room for the summaries as well as the codes, so that the push_backs of an append need no
// memory. size_ stays as it is.
void CodeColumn::reserve(std::size_t size) {
    reserveSummaries(blocks_, size / blockSize);
    reserveSummaries(spans_, size / spanSize);
    growChunks(chunks_, size_, size);
}

// A size beyond the present one drops no codes, only chunks reserved past them, which append()
// relies on after a failure.
void CodeColumn::truncate(std::size_t size) noexcept {
    size_ = std::min(size_, size);
    chunks_.resize(chunksFor(size_));
    blocks_.resize(std::min(blocks_.size(), size_ / blockSize));
    // Uses the number of blocks just cut, so no span outlives one of its blocks.
    spans_.resize(std::min(spans_.size(), blocks_.size() / blocksPerSpan));
    // A dropped summary cannot be narrowed to the codes left of its block or span, so these are
    // read again.
    summariseOpenParts();
}

// own_ is left out: append() fills it before each use.
CodeColumn CodeColumn::copy() const {
    CodeColumn copy(order_);
    copy.reserve(size_);
    for (std::size_t first = 0; first < size_; first += chunkSize)
        std::memcpy(copy.chunks_[first >> chunkBits].get(), chunks_[first >> chunkBits].get(),
                    std::min(chunkSize, size_ - first));
    copy.size_ = size_;
    copy.blocks_ = blocks_;
    copy.spans_ = spans_;
    copy.openBlock_ = openBlock_;
    copy.openSpan_ = openSpan_;
    return copy;
}

CodeExtremes CodeColumn::extremesOfCodes(std::size_t begin, std::size_t end, const double* values) const {
    // Within one block, so within one chunk: read straight from it.
    const std::uint8_t* codes = chunks_[begin >> chunkBits].get() + (begin & chunkMask);
    const std::size_t count = end - begin;
    // Here the extremes are the codes whose values are lowest and highest, whatever the codes' own
    // order: if code 3 stands for 9.0 and code 7 for 1.0, the lowest is 7 and the highest 3.
    if (order_ == Order::values) {
        CodeExtremes extremes{codes[0], codes[0]};
        for (std::size_t i = 1; i < count; ++i)
            extremes = widened(extremes, {codes[i], codes[i]}, values);
        return extremes;
    }
    // The least and greatest code, found a vector at a time.
    std::uint8_t least = 255;
    std::uint8_t greatest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        least = std::min(least, codes[i]);
        greatest = std::max(greatest, codes[i]);
    }
    return {least, greatest};
}

// Needs begin < end, as the code at `begin` is the starting point. Whole spans and blocks are
// answered from their summaries, and only the ends from the codes.
CodeExtremes CodeColumn::extremes(std::size_t begin, std::size_t end, const double* values) const {
    CodeExtremes extremes{code(begin), code(begin)};
    const auto scan = [&](std::size_t from, std::size_t to) {
        if (from < to)
            extremes = widened(extremes, extremesOfCodes(from, to, values), values);
    };
    const std::size_t firstWhole = (begin + blockSize - 1) / blockSize;
    const std::size_t endWhole = end / blockSize;
    if (firstWhole >= endWhole) {
        scan(begin + 1, end);
        return extremes;
    }
    // Were a span 4 blocks, blocks 3 to 12 would be read as block 3, spans 1 and 2, and block 12.
    const std::size_t firstSpan = (firstWhole + blocksPerSpan - 1) / blocksPerSpan;
    const std::size_t endSpan = std::min(spans_.size(), endWhole / blocksPerSpan);
    const auto blocks = [&](std::size_t first, std::size_t blocksEnd) {
        if (first < blocksEnd)
            extremes = widened(extremes, extremesOfSummaries(first, blocksEnd, values), values);
    };
    if (firstSpan < endSpan) {
        blocks(firstWhole, firstSpan * blocksPerSpan);
        for (std::size_t span = firstSpan; span < endSpan; ++span)
            extremes = widened(extremes, spans_[span].extremes, values);
        blocks(endSpan * blocksPerSpan, endWhole);
    } else {
        blocks(firstWhole, endWhole);
    }
    scan(begin + 1, firstWhole * blockSize);
    scan(endWhole * blockSize, end);
    return extremes;
}

// Adds to `counts` without clearing it, so the caller sets the start. The two calls for the ends
// hold no whole span, so they go no deeper.
void CodeColumn::count(std::size_t begin, std::size_t end, std::array<std::uint64_t, 256>& counts) const {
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
        // Counted from zero for each piece, then added to the caller's 64-bit totals.
        ByteCounts pieceCounts{};
        countBytes({chunks_[at >> chunkBits].get() + (at & chunkMask), piece}, pieceCounts);
        for (std::size_t code = 0; code < counts.size(); ++code)
            counts[code] += pieceCounts[code];
        at += piece;
    }
}

// Needs first < end and the blocks already pushed. Summaries hold codes, not values, so with
// Order::values the table given must order them as the one used at append() did.
CodeExtremes CodeColumn::extremesOfSummaries(std::size_t first, std::size_t end, const double* values) const {
    CodeExtremes extremes = blocks_[first];
    for (std::size_t block = first + 1; block < end; ++block)
        extremes = widened(extremes, blocks_[block], values);
    return extremes;
}

CodeExtremes CodeColumn::widened(CodeExtremes extremes, CodeExtremes more, const double* values) const {
    return {lower(extremes.lowest, more.lowest, values), higher(extremes.highest, more.highest, values)};
}

// With Order::codes this is the lesser code, which has the lowest value only if the table ascends;
// through a descending one it has the highest. Between equal values the first stays.
std::uint8_t CodeColumn::lower(std::uint8_t first, std::uint8_t second, const double* values) const {
    if (order_ == Order::codes)
        return std::min(first, second);
    return values[second] < values[first] ? second : first;
}

std::uint8_t CodeColumn::higher(std::uint8_t first, std::uint8_t second, const double* values) const {
    if (order_ == Order::codes)
        return std::max(first, second);
    return values[second] > values[first] ? second : first;
}

}  // namespace model
