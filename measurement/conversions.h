#pragma once

#include <cstdint>

namespace measurement {

// Voltage of a raw reading: only its low 8 bits count, scaled by range / 255
// and shifted by lowestPoint, computed in extended precision.
// Throws Failure "Floating point overflow" when the result exceeds double.
double voltage(std::int32_t reading, double range, double lowestPoint);

// Degrees of a voltage: (voltage - 2.33) * 100 - 40, in extended precision.
// Throws Failure "Floating point overflow" when the result exceeds double.
double degrees(double voltage);

}  // namespace measurement
