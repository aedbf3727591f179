// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>

// An allocation that fails on demand. The chart tests' operator new (in
// failing_allocation.cpp) counts the allocations of the thread that made this
// object, and makes the one numbered `which` (from 0) throw std::bad_alloc;
// the others succeed. Not nested.
class FailingAllocation {
public:
    explicit FailingAllocation(std::size_t which);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

    // Whether the allocation has come and failed.
    bool failed() const;
};
