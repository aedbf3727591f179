#include "measurement/sample_file.h"

#include <cstring>
#include <utility>

#include "measurement/platform_file.h"

namespace measurement {
namespace {

// Every CR is dropped: one before LF belongs to the terminator, and a lone one
// is removed from the text. So a CR split from its LF by a buffer boundary
// needs no special care.
void appendWithoutCarriageReturns(std::string& text, const char* begin, const char* end)
{
    while (const void* found = std::memchr(begin, SampleFile::carriageReturn, end - begin)) {
        const char* cr = static_cast<const char*>(found);
        text.append(begin, cr);
        begin = cr + 1;
    }
    text.append(begin, end);
}

}  // namespace

SampleFile::SampleFile() = default;
SampleFile::~SampleFile() = default;
// A moved-from reader holds nothing, and its counts must say so: nextLine
// reads the buffer through them.
SampleFile::SampleFile(SampleFile&& other) noexcept
    : file_(std::move(other.file_)),
      buffer_(std::move(other.buffer_)),
      position_(std::exchange(other.position_, 0)),
      length_(std::exchange(other.length_, 0)),
      spanningLine_(std::move(other.spanningLine_))
{
}

SampleFile& SampleFile::operator=(SampleFile&& other) noexcept
{
    file_ = std::move(other.file_);
    buffer_ = std::move(other.buffer_);
    position_ = std::exchange(other.position_, 0);
    length_ = std::exchange(other.length_, 0);
    spanningLine_ = std::move(other.spanningLine_);
    return *this;
}

void SampleFile::open(const std::string& name)
{
    file_.reset();
    position_ = 0;
    length_ = 0;
    // Kept across reopening; a moved-from reader has none.
    if (buffer_.empty())
        buffer_.resize(bufferSize);
    file_ = std::make_unique<PlatformFile>(name);
}

std::string SampleFile::readLine()
{
    std::string text;
    readLine(text);
    return text;
}

void SampleFile::readLine(std::string& text)
{
    text.clear();
    if (atEnd())
        return;
    do {
        const char* begin = buffer_.data() + position_;
        const char* end = buffer_.data() + length_;
        const auto* lf = static_cast<const char*>(std::memchr(begin, lineFeed, end - begin));
        appendWithoutCarriageReturns(text, begin, lf ? lf : end);
        if (lf) {
            position_ += lf - begin + 1;
            return;
        }
        position_ = length_;
    } while (fill());
}

bool SampleFile::nextLineSlowly(std::string_view& line)
{
    if (atEnd())
        return false;
    readLine(spanningLine_);
    line = spanningLine_;
    return true;
}

bool SampleFile::atEnd()
{
    return !fill() || buffer_[position_] == ctrlZ;
}

void SampleFile::close()
{
    const auto file = std::move(file_);
    position_ = 0;
    length_ = 0;
    if (file)
        file->close();
}

bool SampleFile::isOpen() const { return file_ != nullptr; }

bool SampleFile::fill()
{
    // A moved-from reader keeps its counts but not its buffer.
    if (!file_)
        return false;
    if (position_ < length_)
        return true;
    const std::size_t count = file_->read(buffer_.data(), buffer_.size());
    position_ = 0;
    length_ = count;
    return count > 0;
}

}  // namespace measurement
