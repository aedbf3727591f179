// SPDX-License-Identifier: GPL-3.0-or-later

// POSIX systems; platform_memory_windows.cpp is the same for Windows.
#include "platform_memory.h"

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

void* allocatePages(std::size_t bytes) {
    void* pages = ::operator new (bytes, std::align_val_t{hugePage});
#ifdef MADV_HUGEPAGE
    // Advice only: without huge pages the array works as well, only slower.
    ::madvise(pages, bytes, MADV_HUGEPAGE);
#endif
    return pages;
}

void freePages(void* pages) noexcept { ::operator delete (pages, std::align_val_t{hugePage}); }

}  // namespace model
