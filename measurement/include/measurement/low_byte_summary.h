// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "measurement/low_bytes.h"

namespace measurement {

// What a run of low bytes holds, worked out by whoever sees the bytes first
// (a Load's workers), so that a store keeping one byte a reading need not read
// them again. The run is cut where the blocks and spans of a store that keeps
// it from index `firstIndex` on begin and end: of each part of a block, its
// least and greatest byte; of each part of a span, how often each byte occurs.
struct LowByteSummary {
    static constexpr std::size_t blockSize = 256;
    static constexpr std::size_t spanSize = blockSize * 256;

    struct ByteRange {
        std::uint8_t least;
        std::uint8_t greatest;
        bool operator==(const ByteRange&) const = default;
    };
    using ByteCounts = std::array<std::uint32_t, 256>;

    std::size_t firstIndex = 0;
    std::vector<ByteRange> blockParts;  // in order, from firstIndex on
    std::vector<ByteCounts> spanParts;  // in order, from firstIndex on

    // Summarises `lowBytes` as kept from `index` on, reusing the storage.
    void summarise(LowByteRun lowBytes, std::size_t index);

    bool operator==(const LowByteSummary&) const = default;
};

// Adds to `counts` how often each byte occurs in `bytes`.
void countBytes(LowByteRun bytes, LowByteSummary::ByteCounts& counts);

}  // namespace measurement
