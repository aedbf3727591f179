// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/sample_file.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>

#include "measurement/platform_file.h"

namespace measurement {
namespace {

// Every CR is dropped: one before LF belongs to the terminator, and a lone one
// is removed from the text. So a CR split from its LF by a buffer boundary
// needs no special care.
void appendWithoutCarriageReturns(std::string& text, const char* begin, const char* end) {
    while (const void* found = std::memchr(begin, SampleFile::carriageReturn, end - begin)) {
        const char* cr = static_cast<const char*>(found);
        text.append(begin, cr);
        begin = cr + 1;
    }
    text.append(begin, end);
}

// The high bit of each byte of `word` that equals `byte`; no other bit. Exact
// for every byte, as no carry crosses from one byte to the next.
std::uint64_t bytesEqualTo(std::uint64_t word, char byte) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t lowSevenBits = 0x7F7F7F7F7F7F7F7F;
    const std::uint64_t differences = word ^ (ones * static_cast<unsigned char>(byte));
    return ~(((differences & lowSevenBits) + lowSevenBits) | differences | lowSevenBits);
}

static_assert(std::endian::native == std::endian::little, "bytes are found by their place in a word");

}  // namespace

SampleFile::SampleFile() = default;
SampleFile::~SampleFile() = default;
// A moved-from reader holds nothing, and its counts must say so: the line
// scan reads the buffer through them.
SampleFile::SampleFile(SampleFile&& other) noexcept
    : file_(std::move(other.file_)),
      buffer_(std::move(other.buffer_)),
      position_(std::exchange(other.position_, 0)),
      length_(std::exchange(other.length_, 0)),
      fileOffset_(std::exchange(other.fileOffset_, 0)),
      fileBytes_(std::exchange(other.fileBytes_, 0)),
      spanningLine_(std::move(other.spanningLine_)),
      partialLine_(std::exchange(other.partialLine_, {})) {}

SampleFile& SampleFile::operator=(SampleFile&& other) noexcept {
    file_ = std::move(other.file_);
    buffer_ = std::move(other.buffer_);
    position_ = std::exchange(other.position_, 0);
    length_ = std::exchange(other.length_, 0);
    fileOffset_ = std::exchange(other.fileOffset_, 0);
    fileBytes_ = std::exchange(other.fileBytes_, 0);
    spanningLine_ = std::move(other.spanningLine_);
    partialLine_ = std::exchange(other.partialLine_, {});
    return *this;
}

void SampleFile::open(const std::string& name) {
    file_.reset();
    position_ = 0;
    length_ = 0;
    fileOffset_ = 0;
    fileBytes_ = 0;
    partialLine_.clear();
    // Kept across reopening; a moved-from reader has none.
    if (buffer_.empty())
        buffer_.resize(bufferSize + sizeof(std::uint64_t));  // room for the last word's load
    file_ = std::make_unique<PlatformFile>(name);
    fileBytes_ = file_->size();
}

std::string SampleFile::readLine() {
    std::string text;
    readLine(text);
    return text;
}

void SampleFile::readLine(std::string& text) {
    text.clear();
    if (atEnd())
        return;
    // What an earlier call took of this line before a read failed.
    text.swap(partialLine_);
    try {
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
    } catch (...) {
        // The buffer has moved on, so the part taken is kept for the retry.
        partialLine_.swap(text);
        text.clear();
        throw;
    }
}

std::size_t SampleFile::nextLines(std::span<std::string_view> lines) {
    if (atEnd())  // refills the buffer once it is used up
        return 0;
    if (partialLine_.empty())
        if (const std::size_t count = linesInBuffer(lines))
            return count;
    readLine(spanningLine_);
    lines[0] = spanningLine_;
    return 1;
}

void SampleFile::unreadAfter(std::string_view line) {
    // Only lines viewed in the buffer can have others after them.
    const char* const data = buffer_.data();
    const std::less<const char*> before;
    if (!before(line.data(), data) && before(line.data(), data + length_))
        position_ = static_cast<std::size_t>(line.data() - data) + line.size() + 1;
}

std::size_t SampleFile::linesInBuffer(std::span<std::string_view> lines) {
    // Eight bytes are searched at once, so that finding the end of a short
    // line does not wait for the end of the one before. The buffer has room
    // past its data for the last load.
    const char* const data = buffer_.data();
    std::size_t count = 0;
    std::size_t lineStart = position_;
    std::size_t wordAt = position_;
    std::uint64_t lineFeeds = 0;
    std::uint64_t carriageReturns = 0;
    const auto load = [&] {
        std::uint64_t word;
        std::memcpy(&word, data + wordAt, sizeof word);
        lineFeeds = bytesEqualTo(word, lineFeed);
        carriageReturns = bytesEqualTo(word, carriageReturn);
        if (const std::size_t inData = length_ - wordAt; inData < sizeof word) {
            const std::uint64_t dataBytes = (std::uint64_t{1} << (8 * inData)) - 1;
            lineFeeds &= dataBytes;
            carriageReturns &= dataBytes;
        }
    };
    if (lineStart < length_)
        load();
    bool whole = true;
    while (count < lines.size() && lineStart < length_ && data[lineStart] != ctrlZ) {
        while (lineFeeds == 0 && carriageReturns == 0 && whole) {
            wordAt += sizeof(std::uint64_t);
            whole = wordAt < length_;
            if (whole)
                load();
        }
        const std::uint64_t lineFeedBit = lineFeeds & (~lineFeeds + 1);
        // A line holding a CR, or running past the buffer, is left to readLine.
        if (!whole || (carriageReturns & (lineFeedBit - 1)) != 0)
            break;
        lineFeeds ^= lineFeedBit;
        const std::size_t lineEnd = wordAt + static_cast<std::size_t>(std::countr_zero(lineFeedBit)) / 8;
        lines[count++] = std::string_view(data + lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
    }
    position_ = lineStart;
    return count;
}

bool SampleFile::atEnd() {
    if (!partialLine_.empty())
        return false;
    return !fill() || buffer_[position_] == ctrlZ;
}

void SampleFile::close() {
    const auto file = std::move(file_);
    position_ = 0;
    length_ = 0;
    fileOffset_ = 0;
    fileBytes_ = 0;
    partialLine_.clear();
    if (file)
        file->close();
}

bool SampleFile::isOpen() const { return file_ != nullptr; }

bool SampleFile::fill() {
    if (!file_)
        return false;
    if (position_ < length_)
        return true;
    const std::size_t count = file_->read(buffer_.data(), bufferSize);
    position_ = 0;
    length_ = count;
    fileOffset_ += count;
    return count > 0;
}

}  // namespace measurement
