// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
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

    // Closes the file. Afterwards no file is held, even if it throws.
    void close();

private:
#if defined(_WIN32)
    void* handle_;  // the system's HANDLE
#else
    int handle_;
#endif
};

}  // namespace measurement
