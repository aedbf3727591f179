// SPDX-License-Identifier: GPL-3.0-or-later

// POSIX systems; platform_cpu_windows.cpp is the same for Windows.
#include "measurement/platform_cpu.h"

#include <sched.h>

#include <thread>

namespace measurement {

std::size_t usableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<std::size_t>(CPU_COUNT(&set));
    // The system's count when the affinity cannot be read.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? cores : 1;
}

}  // namespace measurement
