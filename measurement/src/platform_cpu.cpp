// SPDX-License-Identifier: GPL-3.0-or-later

// GCC and Clang on x86-64; another processor needs only its own copy of this file.
#include "measurement/platform_cpu.h"

namespace measurement {

#if defined(__x86_64__)
bool avx2Supported() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt"); }
#endif

}  // namespace measurement
