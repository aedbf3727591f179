// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/sample_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <utility>

#include "measurement/byte_source.h"
#include "measurement/platform_file.h"

namespace measurement {

SampleFile::SampleFile() = default;
SampleFile::~SampleFile() = default;
SampleFile::SampleFile(SampleFile&& other) noexcept { *this = std::move(other); }

// A moved-from reader holds nothing, and its counts must say so.
SampleFile& SampleFile::operator=(SampleFile&& other) noexcept {
    file_ = std::move(other.file_);
    name_ = std::move(other.name_);
    buffer_ = std::move(other.buffer_);
    position_ = other.position_;
    length_ = other.length_;
    fileOffset_ = other.fileOffset_;
    fileBytes_ = other.fileBytes_;
    partialLine_ = std::move(other.partialLine_);
    lineBegun_ = other.lineBegun_;
    readHead_ = std::move(other.readHead_);
    readTail_ = std::move(other.readTail_);
    readTailStart_ = other.readTailStart_;
    other.forget();
    return *this;
}

void SampleFile::forget() {
    name_.clear();
    position_ = 0;
    length_ = 0;
    fileOffset_ = 0;
    fileBytes_ = 0;
    partialLine_.clear();
    lineBegun_ = false;
    readHead_.clear();
    readTail_.clear();
    readTailStart_ = 0;
}

void SampleFile::open(const std::string& name) {
    file_.reset();
    forget();
    // Kept across reopening; a moved-from reader has none.
    if (buffer_.empty())
        buffer_.resize(bufferSize);
    file_ = std::make_unique<PlatformFile>(name);
    name_ = name;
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
    // What an earlier call took of this line.
    text.swap(partialLine_);
    lineBegun_ = false;
    try {
        do {
            const char* begin = buffer_.data() + position_;
            const char* end = buffer_.data() + length_;
            const auto* lf = static_cast<const char*>(std::memchr(begin, lineFeed, end - begin));
            appendLineText(text, std::string_view(begin, lf ? lf : end));
            if (lf) {
                position_ += lf - begin + 1;
                return;
            }
            position_ = length_;
        } while (fill());
    } catch (...) {
        // The buffer has moved on, so the part taken is kept for the retry.
        partialLine_.swap(text);
        lineBegun_ = true;
        text.clear();
        throw;
    }
}

const PlatformFile& SampleFile::file() const { return *file_; }

namespace {

// Enough to tell a rewritten file from a grown one at a small read's cost.
constexpr std::uint64_t fingerprintBytes = 4096;

std::string bytesAt(const PlatformFile& file, std::uint64_t offset, std::uint64_t size) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    const ReadOn read = readOn(file, offset, bytes.data(), bytes.size());
    if (read.failure)
        std::rethrow_exception(read.failure);
    bytes.resize(read.count);
    return bytes;
}

}  // namespace

void SampleFile::fingerprintRead() {
    const std::uint64_t end = bytesRead();
    readHead_ = bytesAt(*file_, 0, std::min(end, fingerprintBytes));
    readTailStart_ = end - std::min(end, fingerprintBytes);
    readTail_ = bytesAt(*file_, readTailStart_, end - readTailStart_);
}

bool SampleFile::readBytesUnchanged() const {
    return bytesAt(*file_, 0, readHead_.size()) == readHead_ &&
           bytesAt(*file_, readTailStart_, readTail_.size()) == readTail_;
}

void SampleFile::resumeAt(std::uint64_t offset) {
    position_ = 0;
    length_ = 0;
    fileOffset_ = offset;
    partialLine_.clear();
    lineBegun_ = false;
}

void SampleFile::forgetUnread() {
    fileOffset_ = bytesRead();
    position_ = 0;
    length_ = 0;
}

// Every CR is dropped: one before LF belongs to the terminator, and a lone one
// is removed from the text. So a CR split from its LF by a buffer boundary
// needs no special care.
void SampleFile::appendLineText(std::string& text, std::string_view bytes) {
    for (std::size_t cr; (cr = bytes.find(carriageReturn)) != std::string_view::npos;) {
        text.append(bytes.substr(0, cr));
        bytes.remove_prefix(cr + 1);
    }
    text.append(bytes);
}

bool SampleFile::atEnd() {
    if (lineBegun_)
        return false;
    return !fill() || buffer_[position_] == ctrlZ;
}

void SampleFile::close() {
    const auto file = std::move(file_);
    forget();
    if (file)
        file->close();
}

bool SampleFile::isOpen() const { return file_ != nullptr; }

bool SampleFile::fill() {
    if (!file_)
        return false;
    if (position_ < length_)
        return true;
    const std::size_t count = file_->readAt(fileOffset_, buffer_.data(), bufferSize);
    position_ = 0;
    length_ = count;
    fileOffset_ += count;
    return count > 0;
}

}  // namespace measurement
