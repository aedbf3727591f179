// SPDX-License-Identifier: GPL-3.0-or-later

#include "disk_sync.h"

#include "platform_device.h"

namespace device {

// A background thread flushes the file about every half second if wrote() has marked it; stop()
// joins that thread before its own last sync(), so the two never flush at once.
DiskSync::DiskSync(int fileDescriptor)
    : fileDescriptor_(fileDescriptor), thread_([this](std::stop_token stop) {
          std::unique_lock lock(mutex_);
          while (!stop.stop_requested()) {
              wake_.wait_for(lock, stop, interval, [] { return false; });
              sync();
          }
      }) {}

DiskSync::~DiskSync() { stop(); }

QString DiskSync::stop() {
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
        sync();
    }
    return failure();
}

void DiskSync::sync() {
    // The mark is cleared before the flush, so bytes written meanwhile set it again for the next
    // round. After a first error no further flush is tried.
    if (!dirty_.exchange(false, std::memory_order_relaxed) || error_ != 0)
        return;
    if (const int error = syncToDisk(fileDescriptor_); error != 0)
        error_ = error;
}

QString DiskSync::failure() const {
    const int error = error_;
    return error == 0 ? QString() : qt_error_string(error);
}

}  // namespace device
