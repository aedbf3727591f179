// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/followed_file.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <vector>

#include "measurement/byte_source.h"
#include "measurement/platform_file.h"
#include "measurement/sample_file.h"

namespace measurement {

std::uint64_t WholeLines::size() const { return std::min(file_.size(), end_); }

std::size_t WholeLines::readAt(std::uint64_t offset, char* data, std::size_t size) const {
    if (offset >= end_)
        return 0;
    return file_.readAt(offset, data, static_cast<std::size_t>(std::min<std::uint64_t>(size, end_ - offset)));
}

bool FollowedFile::readWholeLine(std::string& text) {
    text.clear();
    if (reader_.atEnd())
        return false;
    if (reader_.bytesRead() >= wholeLinesEnd_) {
        look();
        if (reader_.bytesRead() >= wholeLinesEnd_)
            return false;
        // What the reader fetched before may have been an unfinished line
        // since cut back and written otherwise (a recorder does that when its
        // device goes away).
        reader_.forgetUnread();
    }
    reader_.readLine(text);
    return true;
}

bool FollowedFile::atCtrlZ() {
    // At the end of the data the next byte is a Ctrl-Z, or there is none yet.
    if (!reader_.atEnd())
        return false;
    char next = 0;
    return reader_.file().readAt(reader_.bytesRead(), &next, 1) == 1 && next == SampleFile::ctrlZ;
}

bool FollowedFile::truncatedOrReplaced() const {
    const PlatformFile& file = reader_.file();
    return file.size() < reader_.bytesRead() || !file.isNamedBy(reader_.name()) ||
           !reader_.readBytesUnchanged();
}

WholeLines FollowedFile::wholeLines() {
    look();
    return {reader_.file(), std::max(wholeLinesEnd_, reader_.bytesRead())};
}

// From the end back, as the last line end is near the end of what arrived.
void FollowedFile::look() {
    const ByteSource& file = reader_.file();
    const std::uint64_t start = reader_.bytesRead();
    std::uint64_t end = file.size();
    std::vector<char> block(64 * 1024);
    while (end > start) {
        const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), end - start));
        // A byte that cannot be read is reported, rather than taken for the
        // end of the lines that arrived.
        const ReadOn read = readOn(file, end - size, block.data(), size);
        if (read.failure)
            std::rethrow_exception(read.failure);
        const std::string_view bytes(block.data(), read.count);
        if (const auto lf = bytes.rfind(SampleFile::lineFeed); lf != std::string_view::npos) {
            wholeLinesEnd_ = end - size + lf + 1;
            return;
        }
        end -= size;
    }
}

}  // namespace measurement
