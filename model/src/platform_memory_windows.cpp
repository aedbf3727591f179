// SPDX-License-Identifier: GPL-3.0-or-later

// Windows; platform_memory_posix.cpp is the same for POSIX systems.
#include "platform_memory.h"

#include <windows.h>

#include <new>

namespace model {

namespace {

// Large pages are locked in memory, so Windows grants them only to a user
// who holds the right to lock pages ("Lock pages in memory"), and only once
// the process has switched that right on. The size they come in, or 0 when
// they cannot be had.
SIZE_T largePageSize() {
    static const SIZE_T size = [] {
        const SIZE_T minimum = ::GetLargePageMinimum();
        if (minimum == 0)
            return SIZE_T{0};
        HANDLE token = nullptr;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
            return SIZE_T{0};
        TOKEN_PRIVILEGES privileges{};
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        bool held =
            ::LookupPrivilegeValueW(nullptr, L"SeLockMemoryPrivilege", &privileges.Privileges[0].Luid) &&
            ::AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) &&
            ::GetLastError() == ERROR_SUCCESS;  // not ERROR_NOT_ALL_ASSIGNED
        ::CloseHandle(token);
        return held ? minimum : SIZE_T{0};
    }();
    return size;
}

}  // namespace

void* allocatePages(std::size_t bytes) {
    // Windows maps no empty range; the smallest it maps stands for one.
    if (bytes == 0)
        bytes = 1;
    // Large pages are mapped whole at once and may be refused when physical
    // memory is fragmented; ordinary pages then do, only slower.
    if (const SIZE_T large = largePageSize(); large != 0 && bytes % large == 0)
        if (void* pages =
                ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT | MEM_LARGE_PAGES, PAGE_READWRITE))
            return pages;
    void* pages = ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (pages == nullptr)
        throw std::bad_alloc();
    return pages;
}

void freePages(void* pages) noexcept { ::VirtualFree(pages, 0, MEM_RELEASE); }

}  // namespace model
