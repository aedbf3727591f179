// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace measurement {

// A header's value (volts or degrees) for each of the 256 low bytes a reading
// can have. A file of millions of readings holds no more values than these.
using LowByteTable = std::array<double, 256>;

// The low bytes of readings of consecutive X, as a Load hands them over.
using LowBytes = std::span<const std::uint8_t>;

}  // namespace measurement
