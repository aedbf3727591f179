// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace measurement {

class PlatformFile;

// A sample file read line by line, forward only.
// Lines end at LF or CR LF; a CR not followed by LF is dropped from the text and
// does not end the line; the last line needs no terminator; every other byte is
// kept. The data ends at the end of the file or at a Ctrl-Z byte (26) where the
// next line would start; a Ctrl-Z inside a line stays in its text.
// Operations that touch the file may throw Failure with the message of the
// system error ("File not found", "Invalid filename", "Too many open files",
// "File access denied", "I/O error <n>").
class SampleFile {
public:
    // The bytes the line and end rules look at.
    static constexpr char lineFeed = '\n';
    static constexpr char carriageReturn = '\r';
    static constexpr char ctrlZ = 26;

    // Bytes fetched from the file per system call.
    static constexpr std::size_t bufferSize = 256 * 1024;

    SampleFile();
    ~SampleFile();
    SampleFile(SampleFile&&) noexcept;
    SampleFile& operator=(SampleFile&&) noexcept;

    // Opens the named regular file read-only, positioned at its first byte,
    // forgetting any file held before. Anything that is not a regular file (a
    // folder, a FIFO, a device) is refused with "File access denied", without
    // blocking. After a failed open no file is held.
    void open(const std::string& name);

    // The next line's text, without its terminator; an empty text once the data
    // is exhausted, however often it is called. With no file held it behaves
    // as exhausted. When a read fails part-way through a line, the next call
    // reads that line again from its start.
    std::string readLine();

    // The same, into text, reusing its storage.
    void readLine(std::string& text);

    // For a file that is still being written: reads the next line into text
    // only once its terminator has arrived, and returns true; otherwise returns
    // false with text empty, keeping what arrived of the line so that a later
    // call (or readLine) goes on with it. False at the end of the data too.
    bool readWholeLine(std::string& text);

    // Whether a Ctrl-Z starts the next line: the data has ended for good,
    // however the file grows. Looks at bytes that arrived since the last read.
    bool atCtrlZ();

    // From now on readAt reads the file only up to just after its current last
    // LF, so that a last line still without its terminator is left for
    // readWholeLine. A file must be held.
    void holdPartialLastLine();

    // Whether the file held has shrunk below what was read, or its name no
    // longer names it (a new file under the same name, or none). A file must
    // be held.
    bool truncatedOrReplaced() const;

    // Reads up to size bytes of the file from `offset` into data, without
    // moving the read position; returns how many, fewer only at the end of
    // the file (or where holdPartialLastLine ended it). A file must be held. Several threads may call it at
    // once, as long as nothing else is called on this reader meanwhile.
    std::size_t readAt(std::uint64_t offset, char* data, std::size_t size) const;

    // Moves the read position forward to `offset`, which must start a line
    // (or be the end of the data), for a caller that read the lines before it
    // with readAt.
    void resumeAt(std::uint64_t offset);

    // Whether the data is exhausted; true when no file is held.
    bool atEnd();

    // Closes the file; no file is held afterwards, even when it throws.
    // Closing when no file is held does nothing.
    void close();

    bool isOpen() const;

    // The name the file held was opened by; empty when no file is held.
    const std::string& name() const { return name_; }

    // How many bytes of the file the lines read so far took, and the file's
    // size when it was opened; both 0 when no file is held.
    std::uint64_t bytesRead() const { return fileOffset_ - (length_ - position_); }
    std::uint64_t fileBytes() const { return fileBytes_; }

    // Appends the text of a line, given as its bytes before the LF, as
    // readLine gives it: every CR is dropped, the one of a CR LF terminator
    // and any other.
    static void appendLineText(std::string& text, std::string_view bytes);

private:
    // readLine, or with wholeOnly readWholeLine.
    bool readLineText(std::string& text, bool wholeOnly);
    // Makes at least one unread byte available; false at the end of the file.
    bool fill();
    void forget();

    std::unique_ptr<PlatformFile> file_;
    std::string name_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    std::uint64_t fileOffset_ = 0;  // of the buffer's end
    std::uint64_t fileBytes_ = 0;
    std::string partialLine_;  // the start of a line whose reading failed part-way, or has not ended yet
    bool lineBegun_ = false;   // partialLine_ holds such a start (maybe of only CRs, so empty)
    std::uint64_t readAtLimit_ = UINT64_MAX;
};

}  // namespace measurement
