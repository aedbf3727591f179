// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <QString>

namespace device {

// Pushes what was written to a file down to the disk, every `interval`, on a
// thread of its own, so that neither the port's reading nor the window waits
// for the disk. The file descriptor must stay open until stopped.
class DiskSync {
public:
    static constexpr std::chrono::milliseconds interval{500};

    explicit DiskSync(int fileDescriptor);
    // Stops as stop() does.
    ~DiskSync();
    DiskSync(const DiskSync&) = delete;
    DiskSync& operator=(const DiskSync&) = delete;

    // Bytes were written since the last sync.
    void wrote() { dirty_.store(true, std::memory_order_relaxed); }

    // The system's reason of a sync that failed (the disk full, an I/O
    // error), empty while none has.
    QString failure() const;

    // Syncs a last time and ends the thread; returns failure().
    QString stop();

private:
    void sync();

    int fileDescriptor_;
    std::atomic<bool> dirty_{false};
    std::atomic<int> error_{0};
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::jthread thread_;
};

}  // namespace device
