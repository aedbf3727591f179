// SPDX-License-Identifier: GPL-3.0-or-later

// POSIX systems; platform_process_windows.cpp is the same for Windows.
#include "process_figures.h"

#include <sched.h>

#include <ctime>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

// Reports the process's memory and processor time from getrusage, /proc and the thread clock, and
// pins the calling thread to one processor while an object lives. The functions that return
// figures keep no state, so they can be called in any order, and a memory figure that /proc does
// not yield comes out as 0.
std::int64_t peakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::int64_t>(usage.ru_maxrss) * 1024;
}

std::int64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

std::int64_t availableMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    std::int64_t kibibytes = 0;
    // Each pass reads a name and its number, then drops the rest of the line; otherwise the unit
    // "kB" would be taken for the next name and end the loop.
    while (meminfo >> name >> kibibytes)
        if (name == "MemAvailable:")
            return kibibytes * 1024;
        else
            meminfo.ignore(64, '\n');
    return 0;
}

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void flushWrittenFiles() { ::sync(); }

OnFirstProcessor::OnFirstProcessor() {
    cpu_set_t usable;
    sched_getaffinity(0, sizeof usable, &usable);
    cpu_set_t first;
    CPU_ZERO(&first);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &usable)) {
            if (before_.empty())
                CPU_SET(cpu, &first);
            // Every usable processor is kept, not just the first, since the destructor rebuilds
            // the whole mask from this list.
            before_.push_back(cpu);
        }
    sched_setaffinity(0, sizeof first, &first);
}

OnFirstProcessor::~OnFirstProcessor() {
    cpu_set_t usable;
    CPU_ZERO(&usable);
    for (const int cpu : before_)
        CPU_SET(cpu, &usable);
    sched_setaffinity(0, sizeof usable, &usable);
}
