#pragma once

#include <array>
#include <cstdint>

namespace measurement {

// The voltage and degrees of each of the 256 low bytes a reading can have,
// for one header, so that a file of millions of readings costs one lookup per
// reading. Every entry is bit-identical to voltage() and degrees().
class ConversionTable {
public:
    ConversionTable(double range, double lowestPoint);

    // The voltage of the reading. Throws Failure "Floating point overflow"
    // exactly when voltage() would.
    double voltageOf(std::int32_t reading) const;

    // The degrees of the reading's voltage. Throws Failure "Floating point
    // overflow" exactly when degrees(voltage()) would.
    double degreesOf(std::int32_t reading) const;

private:
    struct Entry {
        double volts = 0.0;
        double degrees = 0.0;
        bool voltsOverflow = false;
        bool degreesOverflow = false;
    };
    std::array<Entry, 256> entries_;
};

}  // namespace measurement
