// SPDX-License-Identifier: GPL-3.0-or-later

#include "failing_reads.h"

#include <unistd.h>

#include <cerrno>

namespace {
int pendingError = 0;
}  // namespace

void failNextRead(int error) { pendingError = error; }

extern "C" ssize_t __real_read(int handle, void* data, size_t size);

extern "C" ssize_t __wrap_read(int handle, void* data, size_t size) {
    if (pendingError != 0) {
        errno = pendingError;
        pendingError = 0;
        return -1;
    }
    return __real_read(handle, data, size);
}
