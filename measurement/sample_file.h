#pragma once

#include <cstddef>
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
    // as exhausted.
    std::string readLine();

    // The same, into text, reusing its storage.
    void readLine(std::string& text);

    // The next line, for callers that read many: false once the data is
    // exhausted. The view stays valid until the next call on this reader.
    // Inline: it runs once per reading of files of millions.
    bool nextLine(std::string_view& line)
    {
        // A short line that lies whole in the buffer, without a CR, is viewed
        // in place; a plain scan finds its end sooner than a library call.
        const char* begin = buffer_.data() + position_;
        const char* end = buffer_.data() + length_;
        if (begin != end && *begin != ctrlZ) {
            const char* p = begin;
            while (p != end && *p != lineFeed && *p != carriageReturn)
                ++p;
            if (p != end && *p == lineFeed) {
                line = std::string_view(begin, static_cast<std::size_t>(p - begin));
                position_ += line.size() + 1;
                return true;
            }
        }
        return nextLineSlowly(line);
    }

    // Whether the data is exhausted; true when no file is held.
    bool atEnd();

    // Closes the file; no file is held afterwards, even when it throws.
    // Closing when no file is held does nothing.
    void close();

    bool isOpen() const;

private:

    // nextLine for a line that spans buffers, holds a CR, or is not there.
    bool nextLineSlowly(std::string_view& line);

    // Makes at least one unread byte available; false at the end of the file.
    bool fill();

    std::unique_ptr<PlatformFile> file_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    std::string spanningLine_;  // a line that nextLine could not view in place
};

}  // namespace measurement
