// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Figures about the benchmark process itself.

#include <cstdint>

// The process's peak resident memory so far, in bytes.
std::int64_t peakResidentBytes();
// Its resident memory now, in bytes.
std::int64_t residentBytes();
// The process's processor time so far (user and system), in seconds.
double processCpuSeconds();
// The calling thread's processor time so far, in seconds.
double threadCpuSeconds();
