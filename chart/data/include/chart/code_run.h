// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "chart/large_array.h"
#include "chart/point_layout.h"
#include "measurement/low_byte_summary.h"

namespace chart {

// Of a block or a span of points: the codes of its lowest and its highest
// value (the first of equal values).
struct CodeExtremes {
    std::uint8_t lowest;
    std::uint8_t highest;
};

// Of a span: its extremes and how many of its points hold each code.
struct CodeSpan {
    CodeExtremes extremes;
    std::array<std::uint32_t, 256> counts;
};

// The codes of a point store's points, one byte a point, summarised in terms
// of the codes alone: the extremes of every block and span, and the counts of
// every span. A store reads its values through its own table of codes.
//
// Two stores may hold one run: two curves over the same readings, each
// through its own table. Their tables must rank the codes alike (ascending
// or descending), so that the summaries serve both. A holder writes only at
// the run's end; the run keeps the codes up to the larger holder's size.
class CodeRun {
public:
    // How the codes' values rank: with the codes (or against them) for
    // every holder, or known only from the one holder's values.
    enum class Rank { ascending, descending, byValue };

    explicit CodeRun(Rank rank) : rank_(rank) {}

    Rank rank() const { return rank_; }
    // The codes written.
    std::size_t size() const { return size_; }
    std::uint8_t code(std::size_t index) const {
        return chunks_[index >> pointLayout::chunkBits][index & pointLayout::chunkMask];
    }
    // Whether the codes from `index` on are `codes`, all of them written.
    bool holds(std::size_t index, std::span<const std::uint8_t> codes) const;
    const std::vector<CodeExtremes>& blocks() const { return blocks_; }
    const std::vector<CodeSpan>& spans() const { return spans_; }

    // Writes `codes` at the end, summarising the blocks and spans they
    // complete; `values` are the codes' values, needed by Rank::byValue.
    // Ranked runs take the summary of the codes from `summary` where it was
    // worked out for them at this index. On failure (std::bad_alloc) nothing
    // changes.
    void append(std::span<const std::uint8_t> codes, const double* values,
                const measurement::LowByteSummary* summary = nullptr);
    // Drops the codes from `size` on, and the storage they alone used.
    void truncate(std::size_t size) noexcept;
    // A run of the first `size` codes and their summaries, for one holder.
    std::shared_ptr<CodeRun> copyOfFirst(std::size_t size) const;
    // Adds to counts[code] how many of the points [begin, end) hold it.
    void count(std::size_t begin, std::size_t end, std::array<std::uint64_t, 256>& counts) const;

    // The holders, at most two: hold() gives a slot, or -1 when both are
    // taken; each tells its size, and the codes beyond the larger go.
    int hold();
    void setHeldSize(int slot, std::size_t size) noexcept;
    void release(int slot) noexcept;

private:
    // Room for `size` codes and their summaries; on failure, none more.
    void reserve(std::size_t size);
    // Takes in the parts of the codes [size_, size) that `summary` holds,
    // summarising each block and span they complete.
    void takeIn(const measurement::LowByteSummary& summary, std::size_t size) noexcept;
    // The open block's and span's summaries again, after a cut.
    void summariseOpenParts() noexcept;
    CodeExtremes extremesOfBlock(std::size_t first, const double* values) const;
    CodeExtremes extremesOfBlocks(std::size_t first, std::size_t end, const double* values) const;
    // The code of the lower (higher) value of two, the first of equal ones.
    std::uint8_t lower(std::uint8_t first, std::uint8_t second, const double* values) const;
    std::uint8_t higher(std::uint8_t first, std::uint8_t second, const double* values) const;

    Rank rank_;
    std::vector<LargeArray<std::uint8_t>> chunks_;
    std::size_t size_ = 0;
    std::vector<CodeExtremes> blocks_;  // one per whole block
    std::vector<CodeSpan> spans_;       // one per whole span
    // Ranked: the least and greatest code after the last whole block, and
    // the counts after the last whole span.
    measurement::LowByteSummary::ByteRange openBlock_{255, 0};
    measurement::LowByteSummary::ByteCounts openSpan_{};
    measurement::LowByteSummary own_;  // a summary worked out here
    std::array<bool, 2> held_{};
    std::array<std::size_t, 2> heldSizes_{};
};

// A store's hold on a run, let go when the store goes or holds another.
class CodeRunHold {
public:
    CodeRunHold() = default;
    ~CodeRunHold() { reset(); }
    CodeRunHold(CodeRunHold&& other) noexcept;
    CodeRunHold& operator=(CodeRunHold&& other) noexcept;
    CodeRunHold(const CodeRunHold&) = delete;
    CodeRunHold& operator=(const CodeRunHold&) = delete;

    // Holds `run` (false when its slots are taken).
    bool hold(std::shared_ptr<CodeRun> run);
    void reset() noexcept;
    // Whether another store holds the run too.
    bool shared() const { return run_.use_count() > 1; }
    void setSize(std::size_t size) noexcept { run_->setHeldSize(slot_, size); }

    explicit operator bool() const { return run_ != nullptr; }
    CodeRun& operator*() const { return *run_; }
    CodeRun* operator->() const { return run_.get(); }
    const std::shared_ptr<CodeRun>& run() const { return run_; }

private:
    std::shared_ptr<CodeRun> run_;
    int slot_ = -1;
};

}  // namespace chart
