// SPDX-License-Identifier: GPL-3.0-or-later

#include "failing_reads.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

namespace {
// A Load reads on worker threads.
std::atomic<int> pendingError = 0;
std::atomic<int> badByteError = 0;
std::atomic<std::uint64_t> badByte = 0;

// The mappings of files the program holds, whose pages are made to fault as a
// disk's bad sector makes them: in their place, a page of an empty file.
struct FileMapping {
    char* at = nullptr;
    std::size_t size = 0;
    std::uint64_t offset = 0;
};
std::mutex mappingsLock;
FileMapping mappings[16];

std::size_t pageSize() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

void makeUnreadable(char* from, std::size_t size) {
    static const int empty = ::memfd_create("unreadable", MFD_CLOEXEC);
    const std::size_t page = pageSize();
    char* const first = from - reinterpret_cast<std::uintptr_t>(from) % page;
    ::mmap(first, (from + size - first + page - 1) / page * page, PROT_READ, MAP_SHARED | MAP_FIXED, empty,
           0);
}

void makeBadByteUnreadable(const FileMapping& mapping) {
    if (mapping.at != nullptr && badByteError != 0 && badByte >= mapping.offset &&
        badByte - mapping.offset < mapping.size)
        makeUnreadable(mapping.at + (badByte - mapping.offset), 1);
}

}  // namespace

bool readsCanFail() { return true; }

void failNextRead(int error) {
    pendingError = error;
    if (error == 0)
        return;
    // A mapping cannot fail just once: all of it faults, and the reads that
    // take its place meet the failure.
    const std::lock_guard lock(mappingsLock);
    for (const FileMapping& mapping : mappings)
        if (mapping.at != nullptr)
            makeUnreadable(mapping.at, mapping.size);
}

void failReadsAt(std::uint64_t offset, int error) {
    badByte = offset;
    badByteError = error;
    const std::lock_guard lock(mappingsLock);
    for (const FileMapping& mapping : mappings)
        makeBadByteUnreadable(mapping);
}

extern "C" ssize_t __real_pread(int handle, void* data, size_t size, off_t offset);

extern "C" ssize_t __wrap_pread(int handle, void* data, size_t size, off_t offset) {
    // The exchange takes and clears the error in one step, so a single read fails even when
    // several threads read.
    if (const int error = pendingError.exchange(0); error != 0) {
        errno = error;
        return -1;
    }
    if (const int error = badByteError; error != 0) {
        const std::uint64_t from = static_cast<std::uint64_t>(offset);
        if (from == badByte) {
            errno = error;
            return -1;
        }
        // With byte 8 unreadable, a read of 100 bytes from 0 is cut to 8; the next, starting at 8,
        // fails. Reads starting beyond it pass unchanged.
        if (from < badByte && badByte - from < size)
            size = badByte - from;
    }
    return __real_pread(handle, data, size, offset);
}

extern "C" void* __real_mmap(void* at, size_t size, int protection, int flags, int handle, off_t offset);
extern "C" int __real_munmap(void* at, size_t size);

// Also called in a signal handler, for anonymous pages: those pass straight on.
extern "C" void* __wrap_mmap(void* at, size_t size, int protection, int flags, int handle, off_t offset) {
    void* const mapped = __real_mmap(at, size, protection, flags, handle, offset);
    if (mapped == MAP_FAILED || handle < 0 || (flags & MAP_ANONYMOUS) != 0 || (flags & MAP_FIXED) != 0)
        return mapped;
    const std::lock_guard lock(mappingsLock);
    for (FileMapping& mapping : mappings)
        if (mapping.at == nullptr) {
            mapping = {static_cast<char*>(mapped), size, static_cast<std::uint64_t>(offset)};
            makeBadByteUnreadable(mapping);
            break;
        }
    return mapped;
}

extern "C" int __wrap_munmap(void* at, size_t size) {
    {
        const std::lock_guard lock(mappingsLock);
        for (FileMapping& mapping : mappings)
            if (mapping.at == at)
                mapping = {};
    }
    return __real_munmap(at, size);
}
