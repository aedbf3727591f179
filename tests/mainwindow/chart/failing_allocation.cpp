// SPDX-License-Identifier: GPL-3.0-or-later

#include "failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {

// Per thread, so that Qt's threads allocate as they always do.
thread_local bool armed = false;
thread_local std::size_t beforeFailing = 0;
thread_local bool hasFailed = false;

}  // namespace

FailingAllocation::FailingAllocation(std::size_t which) {
    beforeFailing = which;
    hasFailed = false;
    armed = true;
}

FailingAllocation::~FailingAllocation() { armed = false; }

bool FailingAllocation::failed() const { return hasFailed; }

// The default operator new[] and the nothrow forms come here too.
void* operator new(std::size_t size) {
    if (armed) {
        if (beforeFailing == 0) {
            armed = false;
            hasFailed = true;
            throw std::bad_alloc();
        }
        --beforeFailing;
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
