#include "measurement/conversion_table.h"

#include "measurement/conversions.h"
#include "measurement/failure.h"

namespace measurement {

namespace {

[[noreturn]] void overflow() { throw Failure("Floating point overflow"); }

}  // namespace

ConversionTable::ConversionTable(double range, double lowestPoint) {
    for (std::int32_t lowByte = 0; lowByte < 256; ++lowByte) {
        Entry& entry = entries_[static_cast<std::size_t>(lowByte)];
        // Overflow is rare (absurd headers only), so the table records it and
        // leaves the throwing to the lookup, where the reading is plotted.
        try {
            entry.volts = voltage(lowByte, range, lowestPoint);
        } catch (const Failure&) {
            entry.voltsOverflow = true;
            continue;
        }
        try {
            entry.degrees = degrees(entry.volts);
        } catch (const Failure&) {
            entry.degreesOverflow = true;
        }
    }
}

double ConversionTable::voltageOf(std::int32_t reading) const {
    const Entry& entry = entries_[static_cast<std::size_t>(reading & 0xFF)];
    if (entry.voltsOverflow)
        overflow();
    return entry.volts;
}

double ConversionTable::degreesOf(std::int32_t reading) const {
    const Entry& entry = entries_[static_cast<std::size_t>(reading & 0xFF)];
    if (entry.voltsOverflow || entry.degreesOverflow)
        overflow();
    return entry.degrees;
}

}  // namespace measurement
