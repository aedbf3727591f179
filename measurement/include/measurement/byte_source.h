// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>

namespace measurement {

// The bytes of an open file, read at any offset: what a Load converts in
// chunks on several threads at once. Reads throw Failure as the file's do.
class ByteSource {
public:
    // How many bytes there are now.
    virtual std::uint64_t size() const = 0;

    // Reads up to size bytes from `offset` into data; returns how many, fewer
    // only at the end or before a byte that cannot be read (the read that
    // starts there throws). Several threads may read at once.
    virtual std::size_t readAt(std::uint64_t offset, char* data, std::size_t size) const = 0;

protected:
    ~ByteSource() = default;
};

}  // namespace measurement
