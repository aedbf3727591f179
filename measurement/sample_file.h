#pragma once

#include <cstddef>
#include <memory>
#include <string>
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
    // as exhausted.
    std::string readLine();

    // The same, into text, reusing its storage.
    void readLine(std::string& text);

    // Whether the data is exhausted; true when no file is held.
    bool atEnd();

    // Closes the file; no file is held afterwards, even when it throws.
    // Closing when no file is held does nothing.
    void close();

    bool isOpen() const;

private:
    // Makes at least one unread byte available; false at the end of the file.
    bool fill();

    std::unique_ptr<PlatformFile> file_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
};

}  // namespace measurement
