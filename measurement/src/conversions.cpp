// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/conversions.h"

#include <cmath>
#include <limits>

#include "membaca/failure.h"

namespace measurement {

// Converts a reading to volts, volts to degrees, and a lowest point plus range to the span's top.
// Each function computes in extended precision and rounds to double once, on return, where
// overflow is caught.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the conversions need x87 extended precision (64-bit mantissa)");

namespace {

// Storing an extended value into a double is where overflow shows.
double storeAsDouble(long double value) {
    const double stored = static_cast<double>(value);
    // An input that is already infinite passes through; only a finite value too large for a double
    // throws.
    if (std::isinf(stored) && !std::isinf(value))
        throw membaca::Failure("Floating point overflow");
    return stored;
}

}  // namespace

double voltage(std::int32_t reading, double range, double lowestPoint) {
    // Only the low byte counts: 256 converts like 0, and -1 like 255.
    const long double lowByte = reading & 0xFF;
    const long double step = static_cast<long double>(range) / 255.0L;
    const long double offset = step * lowByte;
    return storeAsDouble(offset + lowestPoint);
}

double degrees(double voltage) {
    // For example, 2.33 V gives -40 and 2.73 V about 0.
    const long double aboveZero = static_cast<long double>(voltage) - 2.33L;
    const long double scaled = aboveZero * 100.0L;
    return storeAsDouble(scaled - 40.0L);
}

double spanTop(double lowestPoint, double range) {
    return storeAsDouble(static_cast<long double>(lowestPoint) + range);
}

}  // namespace measurement
