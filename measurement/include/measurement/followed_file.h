// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "measurement/byte_source.h"

namespace measurement {

class SampleFile;

// A file's bytes up to the end of its last whole line (just after its last LF)
// as it was when asked, so that a last line still being written is left out.
// The file must outlive it.
class WholeLines final : public ByteSource {
public:
    WholeLines(const ByteSource& file, std::uint64_t end) : file_(file), end_(end) {}

    std::uint64_t size() const override;
    std::size_t readAt(std::uint64_t offset, char* data, std::size_t size) const override;

private:
    const ByteSource& file_;
    std::uint64_t end_;
};

// A sample file that is still being written, read through the reader that
// holds it (which must hold a file while this lives). Only whole lines are
// handed out: a last line still without its terminator is left unread, for a
// later look or for the reader itself, and is read afresh from the file (it
// may have been cut back and written otherwise). Throws what the reader throws.
class FollowedFile {
public:
    explicit FollowedFile(SampleFile& reader) : reader_(reader) {}

    // Reads the next line into text and returns true once its terminator has
    // arrived; otherwise returns false with text empty, and reads nothing.
    // False at the end of the data too.
    bool readWholeLine(std::string& text);

    // Whether a Ctrl-Z starts the next line: the data has ended for good,
    // however the file grows.
    bool atCtrlZ();

    // Whether the file has shrunk below what was read, its name no longer
    // names it (a new file under the same name, or none), or the bytes the
    // reader's last fingerprint noted have changed (rewritten in place).
    bool truncatedOrReplaced() const;

    // The file's whole lines as they are now, for reading them in bulk from
    // the reader's position on.
    WholeLines wholeLines();

private:
    // Finds where the whole lines that have arrived end.
    void look();

    SampleFile& reader_;
    std::uint64_t wholeLinesEnd_ = 0;  // just after the last LF seen
};

}  // namespace measurement
