// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace model {

// Arrays of many megabytes that are filled once from start to end, as the
// point store's chunks are. On fresh memory most of a large Load's time went
// to the first touch of each 4 KiB page; where the system offers huge pages
// on request (Linux), these arrays ask for them, and one touch maps 2 MiB;
// Windows gives large pages to a user who may lock pages in memory.
// Elsewhere they are plain memory (src/platform_memory_*.cpp).

// Frees what allocateLargeArray gave.
struct LargeArrayFree {
    void operator()(void* array) const noexcept;
};

template <class T>
using LargeArray = std::unique_ptr<T[], LargeArrayFree>;

// Room for `bytes`, uninitialised, aligned for any value; throws
// std::bad_alloc when there is none.
void* allocateLargeArray(std::size_t bytes);

// Room for `count` values, uninitialised.
template <class T>
LargeArray<T> makeLargeArray(std::size_t count) {
    static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>);
    return LargeArray<T>(static_cast<T*>(allocateLargeArray(count * sizeof(T))));
}

}  // namespace model
