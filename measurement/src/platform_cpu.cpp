// SPDX-License-Identifier: GPL-3.0-or-later

// GCC and Clang on x86-64; another processor needs only its own copy of the
// vector check. The cores a process may use are the system's
// (platform_cpu_posix.cpp, platform_cpu_windows.cpp).
#include "measurement/platform_cpu.h"

namespace measurement {

#if defined(__x86_64__)
bool avx2Supported() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt"); }
bool avx512Supported() {
    return avx2Supported() && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi2");
}
#endif

}  // namespace measurement
