// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "measurement/byte_source.h"

namespace measurement {

// The one place that talks to the operating system about files. Every failure
// is a Failure carrying the message for the system error: "File not found",
// "Invalid filename", "Too many open files", "File access denied" or
// "I/O error <n>" with the system's error number.
class PlatformFile final : public ByteSource {
public:
    // Opens the named regular file read-only; relative names resolve against
    // the current folder. Anything else (a folder, a FIFO, a device, a
    // socket) is refused with "File access denied" without waiting on it. On
    // Windows the name is UTF-8, and a writer may go on appending to the
    // file, renaming or deleting it while it is open.
    explicit PlatformFile(const std::string& name);

    // Closes the file if still open, ignoring any failure.
    ~PlatformFile();

    PlatformFile(const PlatformFile&) = delete;
    PlatformFile& operator=(const PlatformFile&) = delete;

    // The file's size in bytes now.
    std::uint64_t size() const override;

    // Whether `name` names this very file now (the same device and inode):
    // false when it names another file, or nothing.
    bool isNamedBy(const std::string& name) const;

    // Reads up to size bytes from `offset` into data; returns how many, fewer
    // only at the end of the file or before a byte that cannot be read (the
    // read that starts there throws). Several threads may read at once.
    std::size_t readAt(std::uint64_t offset, char* data, std::size_t size) const override;

    // The bytes the file held when it was opened, through a read-only
    // mapping (on POSIX systems; elsewhere none): where the file is cut short
    // or a byte cannot be read, the system's fault there is caught, the bytes
    // show as zeros and views are no longer intact (nor given) for good; a
    // file cut short of `end` fails viewsIntact(end) too, as the page it now
    // ends in shows zeros without a fault.
    std::span<const char> view(std::uint64_t offset, std::size_t size) const override;
    bool viewsIntact(std::uint64_t end) const override;
    void doneWith(std::uint64_t offset, std::size_t size) const override;

    // Whether files opened from now on are mapped for view() (by default
    // they are); for measuring and testing both ways of reading.
    static void mapFiles(bool map);

    // Closes the file. Afterwards no file is held, even if it throws.
    void close();

private:
#if defined(_WIN32)
    void* handle_;  // the system's HANDLE
#else
    int handle_;
    void map();
    void unmap();
    bool holdsInMemory(std::uint64_t offset, std::size_t size) const;

    const char* mapped_ = nullptr;  // the file's first mappedBytes_ bytes
    std::uint64_t mappedBytes_ = 0;
    std::size_t mappingSlot_ = 0;                      // where the fault handler finds the mapping
    mutable std::atomic<std::uint64_t> letGoUpTo_{0};  // the pages before are no longer mapped
#endif
};

}  // namespace measurement
