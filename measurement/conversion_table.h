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

    // The voltage of the reading. Throws Failure "Floating point overflow"
    // exactly when voltage() would.
    double voltageOf(std::int32_t reading) const {
        if (voltsOverflow_[lowByte(reading)])
            overflow();
        return volts_[lowByte(reading)];
    }

    // The degrees of the reading's voltage. Throws Failure "Floating point
    // overflow" exactly when degrees(voltage()) would.
    double degreesOf(std::int32_t reading) const {
        if (overflows_[lowByte(reading)])
            overflow();
        return degrees_[lowByte(reading)];
    }

    // Whether voltageOf or degreesOf throws for the reading.
    bool overflows(std::int32_t reading) const { return overflows_[lowByte(reading)]; }

    // Indexed by low byte: the values voltageOf and degreesOf give. Where a
    // conversion overflows, the entry is 0.
    const LowByteTable& volts() const { return volts_; }
    const LowByteTable& degrees() const { return degrees_; }

    static std::size_t lowByte(std::int32_t reading) { return static_cast<std::size_t>(reading & 0xFF); }

private:
    [[noreturn]] static void overflow();

    LowByteTable volts_{};
    LowByteTable degrees_{};
    std::array<bool, 256> voltsOverflow_{};
    std::array<bool, 256> overflows_{};
};

}  // namespace measurement
