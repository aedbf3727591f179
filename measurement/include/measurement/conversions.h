// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace measurement {

// The arithmetic runs in x87 extended precision in the order written, and only
// the results are rounded to double; regrouping would change the last bits.

// Voltage of a raw reading: only its low 8 bits count, scaled by range / 255
// and shifted by lowestPoint.
// Throws Failure "Floating point overflow" when the result exceeds double.
double voltage(std::int32_t reading, double range, double lowestPoint);

// Degrees of a voltage: (voltage - 2.33) * 100 - 40.
// Throws Failure "Floating point overflow" when the result exceeds double.
double degrees(double voltage);

// The top of the device's span, lowestPoint + range, for the voltage axis.
// Throws Failure "Floating point overflow" when the sum exceeds double.
double spanTop(double lowestPoint, double range);

}  // namespace measurement
