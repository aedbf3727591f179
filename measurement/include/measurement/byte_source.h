// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>

#include "membaca/failure.h"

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

    // The bytes from `offset` on, up to size of them, where the source holds
    // them in memory already (a read-only mapping of the file), so that they
    // need not be copied: fewer where it holds no more, none where it holds
    // none. Bytes seen there before `end` are right only where
    // viewsIntact(end) holds after they were looked at: a file cut short or
    // a byte that cannot be read shows there as zeros instead, and must be
    // read again with readAt. Several threads may look at once.
    virtual std::span<const char> view(std::uint64_t /*offset*/, std::size_t /*size*/) const { return {}; }
    virtual bool viewsIntact(std::uint64_t /*end*/) const { return true; }
    // The bytes [offset, offset + size) are no longer read, in a view or
    // by reads: the system may let them go.
    virtual void doneWith(std::uint64_t /*offset*/, std::size_t /*size*/) const {}

protected:
    ~ByteSource() = default;
};

// What readOn() read: `count` bytes, and the failure of the byte after them
// when it could not be read.
struct ReadOn {
    std::size_t count = 0;
    std::exception_ptr failure;
};

// Reads from `offset` on, past short reads, until `size` bytes are read, the
// data ends or a byte cannot be read: which of the last two stopped a short
// read only the next read tells.
inline ReadOn readOn(const ByteSource& bytes, std::uint64_t offset, char* data, std::size_t size) {
    ReadOn read;
    try {
        while (read.count < size) {
            const std::size_t count = bytes.readAt(offset + read.count, data + read.count, size - read.count);
            if (count == 0)
                break;
            read.count += count;
        }
    } catch (const membaca::Failure&) {
        read.failure = std::current_exception();
    }
    return read;
}

}  // namespace measurement
