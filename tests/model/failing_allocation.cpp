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

namespace {

// Throws when this allocation is the one to fail.
void countAllocation() {
    if (!armed)
        return;
    if (beforeFailing == 0) {
        armed = false;
        hasFailed = true;
        throw std::bad_alloc();
    }
    --beforeFailing;
}

}  // namespace

// The default operator new[] comes here too.
void* operator new(std::size_t size) {
    countAllocation();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

// Replaced as well, so that what they give is freed as it was got: an
// AddressSanitizer build would otherwise serve them itself (std::stable_sort's
// buffer) and report the free() below as a mismatch.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The point store's chunks, aligned to huge pages.
void* operator new(std::size_t size, std::align_val_t alignment) {
    countAllocation();
    const auto align = static_cast<std::size_t>(alignment);
    if (void* memory = std::aligned_alloc(align, (size + align - 1) / align * align))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
