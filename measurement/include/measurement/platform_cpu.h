// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>

namespace measurement {

#if defined(__x86_64__)
// Whether this processor has AVX2 and POPCNT, which the widest reading scan
// needs (reading_scanner.h).
bool avx2Supported();
// Whether it has AVX-512 (BW and VBMI2, with the system saving its
// registers) beside those, which the 64-byte scan needs.
bool avx512Supported();
#endif

// The processors this process may run on (its affinity, as `taskset` or a
// container sets it), at least 1.
std::size_t usableCores();

}  // namespace measurement
