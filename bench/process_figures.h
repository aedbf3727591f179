// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Figures about the benchmark process itself, and what it asks of the
// system (platform_process_posix.cpp, platform_process_windows.cpp).

#include <cstdint>
#include <vector>

// The process's peak resident memory so far, in bytes.
std::int64_t peakResidentBytes();
// Its resident memory now, in bytes.
std::int64_t residentBytes();
// What the system can still give the process, in bytes.
std::int64_t availableMemory();
// The process's processor time so far (user and system), in seconds.
double processCpuSeconds();
// The calling thread's processor time so far, in seconds.
double threadCpuSeconds();

// Has the system write back every file written so far, so that its writing
// does not compete with timed runs that follow.
void flushWrittenFiles();

// Runs the calling thread, and the threads it starts, on the first of the
// processors it may use, while it exists (on Windows the whole process).
class OnFirstProcessor {
public:
    OnFirstProcessor();
    ~OnFirstProcessor();
    OnFirstProcessor(const OnFirstProcessor&) = delete;
    OnFirstProcessor& operator=(const OnFirstProcessor&) = delete;

private:
    std::vector<int> before_;
};
