// SPDX-License-Identifier: GPL-3.0-or-later

#include "failing_reads.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {
// A Load reads on worker threads.
std::atomic<int> pendingError = 0;
std::atomic<int> badByteError = 0;
std::atomic<std::uint64_t> badByte = 0;
}  // namespace

bool readsCanFail() { return true; }

void failNextRead(int error) { pendingError = error; }

void failReadsAt(std::uint64_t offset, int error) {
    badByte = offset;
    badByteError = error;
}

extern "C" ssize_t __real_pread(int handle, void* data, size_t size, off_t offset);

extern "C" ssize_t __wrap_pread(int handle, void* data, size_t size, off_t offset) {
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
        if (from < badByte && badByte - from < size)
            size = badByte - from;
    }
    return __real_pread(handle, data, size, offset);
}
