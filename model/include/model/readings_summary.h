// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "measurement/low_bytes.h"
#include "measurement/plot_view.h"

namespace model {

using measurement::LowBytes;

// The least and the greatest of some bytes.
struct ByteRange {
    std::uint8_t least;
    std::uint8_t greatest;
    bool operator==(const ByteRange&) const = default;
};

// How often each byte occurs.
using ByteCounts = std::array<std::uint32_t, 256>;

// What a batch of low bytes holds, worked out by whoever sees them first (a
// Load's workers), so that the readings need not read them again. The batch
// is cut where the blocks and spans of readings that keep it from index
// `firstIndex` on begin and end: of each part of a block, its least and
// greatest byte; of each part of a span, how often each byte occurs.
struct ReadingsSummary : measurement::BatchSummary {
    std::size_t firstIndex = 0;
    std::vector<ByteRange> blockParts;  // in order, from firstIndex on
    std::vector<ByteCounts> spanParts;  // in order, from firstIndex on

    // Summarises `lowBytes` as kept from `index` on, reusing the storage.
    // Throws std::bad_alloc.
    void summarise(LowBytes lowBytes, std::size_t index);
    // Whether this summarises `count` bytes kept from `index` on.
    bool fits(std::size_t index, std::size_t count) const;

    bool operator==(const ReadingsSummary&) const = default;
};

// Summarises a Load's batches for readings that held `firstIndex` readings
// when the Load began.
class ReadingsSummariser : public measurement::BatchSummariser {
public:
    explicit ReadingsSummariser(std::size_t firstIndex) : firstIndex_(firstIndex) {}

    void summarise(LowBytes lowBytes, std::size_t readingsBefore,
                   std::unique_ptr<measurement::BatchSummary>& summary) const override;

private:
    std::size_t firstIndex_;
};

// Adds to `counts` how often each byte occurs in `bytes`.
void countBytes(LowBytes bytes, ByteCounts& counts);

}  // namespace model
