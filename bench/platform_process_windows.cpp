// SPDX-License-Identifier: GPL-3.0-or-later

// Windows; platform_process_posix.cpp is the same for POSIX systems.
#include "process_figures.h"

#include <windows.h>

#include <psapi.h>

namespace {

// Joins the two 32-bit halves of a FILETIME into one 64-bit count: 10,000,000 ticks make 1 second.
double seconds(const FILETIME& time) {
    ULARGE_INTEGER ticks;
    ticks.LowPart = time.dwLowDateTime;
    ticks.HighPart = time.dwHighDateTime;
    return double(ticks.QuadPart) * 1e-7;  // in 100 ns
}

PROCESS_MEMORY_COUNTERS memoryCounters() {
    PROCESS_MEMORY_COUNTERS counters{};
    ::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return counters;
}

}  // namespace

std::int64_t peakResidentBytes() { return static_cast<std::int64_t>(memoryCounters().PeakWorkingSetSize); }

std::int64_t residentBytes() { return static_cast<std::int64_t>(memoryCounters().WorkingSetSize); }

std::int64_t availableMemory() {
    MEMORYSTATUSEX status{};
    // The call fails unless the structure's size is filled in beforehand.
    status.dwLength = sizeof status;
    ::GlobalMemoryStatusEx(&status);
    return static_cast<std::int64_t>(status.ullAvailPhys);
}

double processCpuSeconds() {
    // The calls fill all four times, though only user and system time count here.
    FILETIME created, exited, system, user;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &system, &user);
    return seconds(user) + seconds(system);
}

double threadCpuSeconds() {
    FILETIME created, exited, system, user;
    ::GetThreadTimes(::GetCurrentThread(), &created, &exited, &system, &user);
    return seconds(user) + seconds(system);
}

// Only an administrator may flush a whole volume; the files are written back
// in the system's own time.
void flushWrittenFiles() {}

OnFirstProcessor::OnFirstProcessor() {
    DWORD_PTR process = 0, system = 0;
    ::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system);
    // Turns the mask into processor numbers, lowest first: a mask of binary 1100 gives 2 and 3,
    // and the process is then pinned to 2 (mask 100).
    for (int cpu = 0; cpu < int(8 * sizeof process); ++cpu)
        if (process & (DWORD_PTR{1} << cpu))
            before_.push_back(cpu);
    if (!before_.empty())
        ::SetProcessAffinityMask(::GetCurrentProcess(), DWORD_PTR{1} << before_.front());
}

OnFirstProcessor::~OnFirstProcessor() {
    DWORD_PTR usable = 0;
    for (const int cpu : before_)
        usable |= DWORD_PTR{1} << cpu;
    // An empty list means that the constructor changed nothing, so there is nothing to restore; a
    // mask of 0 would not be a valid request anyway.
    if (usable != 0)
        ::SetProcessAffinityMask(::GetCurrentProcess(), usable);
}
