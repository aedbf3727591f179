// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/grid.h"
#include "model/large_array.h"
#include "model/readings_summary.h"

namespace model {

// Of a block or a span of points: its lowest and its highest code, in the
// order its column keeps (the first of equal ones).
struct CodeExtremes {
    std::uint8_t lowest;
    std::uint8_t highest;
};

// Of a span: its extremes and how many of its points hold each code.
struct CodeSpan {
    CodeExtremes extremes;
    ByteCounts counts;
};

// The codes of a curve's points, a byte a point in chunks of 2 MiB,
// summarised in terms of the codes alone: the extremes of every block and
// span, and the counts of every span. What a code stands for is its reader's
// table (TabulatedCodes). The extremes are kept in one of two orders:
// - Order::codes, the codes' own: for tables whose values rise or fall with
//   their codes, such as the readings' low bytes seen as volts or degrees;
// - Order::values, that of the values the codes stand for, given with each
//   call that needs them: for codes handed out as values arrive.
class CodeColumn {
public:
    enum class Order { codes, values };

    explicit CodeColumn(Order order) : order_(order) {}
    CodeColumn(CodeColumn&&) noexcept = default;
    CodeColumn& operator=(CodeColumn&&) noexcept = default;

    std::size_t size() const { return size_; }
    std::uint8_t code(std::size_t index) const {
        return chunks_[index >> grid::chunkBits][index & grid::chunkMask];
    }

    // Writes `codes` at the end, summarising the blocks and spans they
    // complete; `values` are the codes' values (Order::values only). With
    // Order::codes a `summary` worked out for these codes at this index
    // spares reading them again. On failure (std::bad_alloc) nothing changes.
    void append(std::span<const std::uint8_t> codes, const double* values,
                const ReadingsSummary* summary = nullptr);
    // Drops the codes from `size` on, and the storage they alone used.
    void truncate(std::size_t size) noexcept;
    // The codes and their summaries, kept apart from these: the one way a
    // column is copied, for a curve that goes its own way. Throws
    // std::bad_alloc.
    CodeColumn copy() const;

    // The extremes of the codes [begin, end), begin < end <= size(), from
    // the summaries of the blocks and spans within and the codes about them.
    CodeExtremes extremes(std::size_t begin, std::size_t end, const double* values) const;
    // Adds to counts[code] how many of the points [begin, end) hold it.
    void count(std::size_t begin, std::size_t end, std::array<std::uint64_t, 256>& counts) const;

private:
    // Room for `size` codes and their summaries; on failure, none more.
    void reserve(std::size_t size);
    // Takes in the parts of the codes [size_, size) that `summary` holds,
    // summarising each block and span they complete.
    void takeIn(const ReadingsSummary& summary, std::size_t size) noexcept;
    // The open block's and span's summaries again, after a cut.
    void summariseOpenParts() noexcept;
    // Of the codes [begin, end), within one block.
    CodeExtremes extremesOfCodes(std::size_t begin, std::size_t end, const double* values) const;
    CodeExtremes extremesOfSummaries(std::size_t first, std::size_t end, const double* values) const;
    CodeExtremes widened(CodeExtremes extremes, CodeExtremes more, const double* values) const;
    // The code of the lower (higher) of two, the first of equal ones.
    std::uint8_t lower(std::uint8_t first, std::uint8_t second, const double* values) const;
    std::uint8_t higher(std::uint8_t first, std::uint8_t second, const double* values) const;

    Order order_;
    std::vector<LargeArray<std::uint8_t>> chunks_;
    std::size_t size_ = 0;
    std::vector<CodeExtremes> blocks_;  // one per whole block
    std::vector<CodeSpan> spans_;       // one per whole span
    // Order::codes: the least and greatest code after the last whole block,
    // and the counts after the last whole span.
    ByteRange openBlock_{255, 0};
    ByteCounts openSpan_{};
    ReadingsSummary own_;  // a summary worked out here
};

}  // namespace model
