// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/large_array.h"

#include <new>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace model {

namespace {

// A huge page on x86-64 and most 64-bit ARM systems; elsewhere merely an
// alignment.
constexpr std::size_t hugePage = std::size_t{2} << 20;

}  // namespace

void* allocateLargeArray(std::size_t bytes) {
    // Whole huge pages, so that the array owns every one it touches.
    const std::size_t rounded = (bytes + hugePage - 1) / hugePage * hugePage;
    void* array = ::operator new (rounded, std::align_val_t{hugePage});
#ifdef MADV_HUGEPAGE
    // Advice only: without huge pages the array works as well, only slower.
    ::madvise(array, rounded, MADV_HUGEPAGE);
#endif
    return array;
}

void LargeArrayFree::operator()(void* array) const noexcept {
    ::operator delete (array, std::align_val_t{hugePage});
}

}  // namespace model
