// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace measurement {

#if defined(__x86_64__)
// Whether this processor has AVX2 and POPCNT, which the widest reading scan
// needs (reading_scanner.h).
bool avx2Supported();
#endif

}  // namespace measurement
