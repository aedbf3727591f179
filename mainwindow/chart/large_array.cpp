// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow/chart/large_array.h"

#include <cstdlib>
#include <new>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace chart {

namespace {

// A huge page on x86-64 and most 64-bit ARM systems; elsewhere merely an
// alignment.
constexpr std::size_t hugePage = std::size_t{2} << 20;

}  // namespace

void* allocateLargeArray(std::size_t bytes) {
    // Whole huge pages, so that the array owns every one it touches.
    const std::size_t rounded = (bytes + hugePage - 1) / hugePage * hugePage;
    void* array = std::aligned_alloc(hugePage, rounded);
    if (array == nullptr)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    // Advice only: without huge pages the array works as well, only slower.
    ::madvise(array, rounded, MADV_HUGEPAGE);
#endif
    return array;
}

void LargeArrayFree::operator()(void* array) const noexcept { std::free(array); }

}  // namespace chart
