// SPDX-License-Identifier: GPL-3.0-or-later

// Windows; platform_cpu_posix.cpp is the same for POSIX systems.
#include "measurement/platform_cpu.h"

#include <windows.h>

#include <bit>
#include <thread>

namespace measurement {

std::size_t usableCores() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return static_cast<std::size_t>(std::popcount(static_cast<unsigned long long>(process)));
    // The system's count when the affinity cannot be read.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? cores : 1;
}

}  // namespace measurement
