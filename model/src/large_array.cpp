// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/large_array.h"

#include "platform_memory.h"

namespace model {

namespace {

constexpr std::size_t hugePage = std::size_t{2} << 20;

}  // namespace

void* allocateLargeArray(std::size_t bytes) {
    // Whole huge pages, so that the array owns every one it touches.
    const std::size_t rounded = (bytes + hugePage - 1) / hugePage * hugePage;
    return allocatePages(rounded);
}

void LargeArrayFree::operator()(void* array) const noexcept { freePages(array); }

}  // namespace model
