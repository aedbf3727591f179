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

    // The file held, for reading its lines in bulk (then resumeAt) or asking
    // about it. A file must be held.
    const PlatformFile& file() const;

    // Notes the first and the last few KiB of the bytes read so far, for
    // readBytesUnchanged. Throws what reading the file throws.
    void fingerprintRead();

    // Whether the file still holds the bytes noted by the last
    // fingerprintRead: false once a writer has rewritten them (a program that
    // saves its whole file each time) or cut the file short of them. True
    // when none were noted. Costs two reads of a few KiB; throws what they throw.
    bool readBytesUnchanged() const;

    // Moves the read position forward to `offset`, which must start a line
    // (or be the end of the data), for a caller that read the lines before it
    // from file().
    void resumeAt(std::uint64_t offset);

    // Forgets the bytes fetched from the file past the lines read, so that
    // the next line is read afresh from the file: for a file whose last,
    // unfinished line a writer may rewrite. A line whose reading failed
    // part-way keeps the part taken.
    void forgetUnread();

    // Appends the text of a line, given as its bytes before the LF, as
    // readLine gives it: every CR is dropped, the one of a CR LF terminator
    // and any other.
    static void appendLineText(std::string& text, std::string_view bytes);

private:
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
    std::string partialLine_;  // the start of a line whose reading failed part-way
    bool lineBegun_ = false;   // partialLine_ holds such a start (maybe of only CRs, so empty)
    std::string readHead_;     // the file's first bytes, as fingerprintRead found them
    std::string readTail_;     // and the bytes just before where it had read to
    std::uint64_t readTailStart_ = 0;
};

}  // namespace measurement
