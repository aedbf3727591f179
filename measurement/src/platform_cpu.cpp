// SPDX-License-Identifier: GPL-3.0-or-later

// GCC and Clang on x86-64; another processor needs only its own copy of the
// vector check.
#include "measurement/platform_cpu.h"

#include <bit>
#include <thread>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sched.h>
#endif

namespace measurement {

#if defined(__x86_64__)
bool avx2Supported() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt"); }
bool avx512Supported() {
    return avx2Supported() && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi2");
}
#endif

std::size_t usableCores() {
#if defined(_WIN32)
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return static_cast<std::size_t>(std::popcount(static_cast<unsigned long long>(process)));
#else
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<std::size_t>(CPU_COUNT(&set));
#endif
    // The system's count when the affinity cannot be read.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? cores : 1;
}

}  // namespace measurement
