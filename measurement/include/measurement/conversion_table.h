// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "measurement/low_bytes.h"

namespace measurement {

// The voltage and degrees of each of the 256 low bytes a reading can have,
// for one header, so that a file of millions of readings costs one lookup per
// reading. Every entry is bit-identical to voltage() and degrees().
class ConversionTable {
public:
    ConversionTable(double range, double lowestPoint);

    // Whether voltage() or degrees() of the reading throws "Floating point
    // overflow"; such a reading must go the formula's way.
    bool overflows(std::int32_t reading) const { return overflows_[lowByte(reading)]; }
    // Whether any reading overflows (only absurd headers make one).
    bool overflowsAny() const { return overflowsAny_; }

    // Indexed by low byte: the reading's voltage and the degrees of that
    // voltage. Where a conversion overflows, the entry is 0.
    const LowByteTable& volts() const { return volts_; }
    const LowByteTable& degrees() const { return degrees_; }

    static std::size_t lowByte(std::int32_t reading) { return static_cast<std::size_t>(reading & 0xFF); }

private:
    LowByteTable volts_{};
    LowByteTable degrees_{};
    std::array<bool, 256> overflows_{};
    bool overflowsAny_ = false;
};

}  // namespace measurement
