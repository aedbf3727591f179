// SPDX-License-Identifier: GPL-3.0-or-later

#include "failing_reads.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {
// A Load reads on worker threads.
std::atomic<int> pendingError = 0;
}  // namespace

void failNextRead(int error) { pendingError = error; }

extern "C" ssize_t __real_pread(int handle, void* data, size_t size, off_t offset);

extern "C" ssize_t __wrap_pread(int handle, void* data, size_t size, off_t offset) {
    if (const int error = pendingError.exchange(0); error != 0) {
        errno = error;
        return -1;
    }
    return __real_pread(handle, data, size, offset);
}
