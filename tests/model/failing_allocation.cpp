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

// Every form of operator new and delete is replaced, so that memory is never
// given by one allocator and taken back by another (the address sanitizer
// replaces the forms left out, std::stable_sort's nothrow one among them).
void* operator new(std::size_t size) {
    countAllocation();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
    return operator new(size, nothrow);
}

// The point store's chunks, aligned to huge pages.
void* operator new(std::size_t size, std::align_val_t alignment) {
    countAllocation();
    const auto align = static_cast<std::size_t>(alignment);
    if (void* memory = std::aligned_alloc(align, (size + align - 1) / align * align))
        return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return operator new(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& nothrow) noexcept {
    return operator new(size, alignment, nothrow);
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
