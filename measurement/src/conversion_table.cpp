// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/conversion_table.h"

#include "measurement/conversions.h"
#include "membaca/failure.h"

namespace measurement {

ConversionTable::ConversionTable(double range, double lowestPoint) {
    for (std::int32_t reading = 0; reading < 256; ++reading) {
        const std::size_t index = lowByte(reading);
        // Overflow is rare (absurd headers only), so the table records it and
        // leaves the throwing to the formula, where the reading is plotted.
        try {
            volts_[index] = measurement::voltage(reading, range, lowestPoint);
            degrees_[index] = measurement::degrees(volts_[index]);
        } catch (const membaca::Failure&) {
            overflows_[index] = true;
            overflowsAny_ = true;
        }
    }
}

}  // namespace measurement
