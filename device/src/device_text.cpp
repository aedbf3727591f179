// SPDX-License-Identifier: GPL-3.0-or-later

#include "device_text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "measurement/sample_file.h"

namespace device {

namespace {

// Turns what a device sends into the text that goes into the file. translate() is called for each
// read and keeps its state between calls, so a line or a CR LF may be split over reads at any
// point. written() must see the file's text from the start, because the header lines it remembers
// are what resume() compares against. After returned(), resume() first drops a fragment, then
// lines equal to that header, and after that the bytes pass straight through. Bytes dropped here
// are added to leftOut_, so the caller can account for what it received.
constexpr char lineFeed = '\n';
constexpr char carriageReturn = '\r';

// Each byte's line in a raw recording, padded to four bytes for a fixed copy.
struct RawLine {
    // The longest entry, "255\n", fills all four bytes, so there is no terminating zero and size
    // must be used.
    char text[4];
    int size;
};

const std::array<RawLine, 256>& rawLines() {
    static const std::array<RawLine, 256> lines = [] {
        std::array<RawLine, 256> made{};
        for (int value = 0; value < 256; ++value) {
            const std::string digits = std::to_string(value) + lineFeed;
            std::memcpy(made[std::size_t(value)].text, digits.data(), digits.size());
            made[std::size_t(value)].size = int(digits.size());
        }
        return made;
    }();
    return lines;
}

// Grows the text by the worst case of four bytes a reading, copies four each time but steps on by
// the line's real size, and cuts off the spare at the end. Bytes 7 and 255 reserve 8 and keep 6:
// "7\n255\n".
void appendRawLines(QByteArrayView bytes, QByteArray& text) {
    const auto& lines = rawLines();
    const qsizetype start = text.size();
    text.resize(start + bytes.size() * 4);
    char* out = text.data() + start;
    for (const char byte : bytes) {
        // Where char is signed, byte 255 is -1; the cast keeps the index within 0 to 255.
        const RawLine& line = lines[static_cast<unsigned char>(byte)];
        std::memcpy(out, line.text, sizeof line.text);
        out += line.size;
    }
    text.truncate(out - text.constData());
}

// A line's text as the reader gives it: without its LF, every CR dropped.
std::string lineText(QByteArrayView line) {
    if (line.endsWith(lineFeed))
        line.chop(1);
    std::string text;
    measurement::SampleFile::appendLineText(text, std::string_view(line.data(), std::size_t(line.size())));
    return text;
}

}  // namespace

DeviceText::DeviceText(const RecordingRequest& request)
    : raw_(request.format == RecordingRequest::Format::Raw),
      carriageReturns_(!raw_ && request.carriageReturnsEndLines) {}

void DeviceText::translate(QByteArrayView bytes, QByteArray& text) {
    if (raw_) {
        appendRawLines(bytes, text);
        return;
    }
    QByteArrayView lines = bytes;
    if (carriageReturns_) {
        // The output is never longer than the input: a byte becomes one byte or none.
        converted_.resize(bytes.size());
        char* out = converted_.data();
        for (const char byte : bytes) {
            // The flag outlives the call, so a CR LF split between two reads is still one line
            // end: "1\r" then "\n2\r" gives "1\n" then "2\n", with one byte left out.
            if (byte == lineFeed && afterCarriageReturn_) {
                ++leftOut_;
                afterCarriageReturn_ = false;
                continue;
            }
            afterCarriageReturn_ = byte == carriageReturn;
            *out++ = afterCarriageReturn_ ? lineFeed : byte;
        }
        lines = QByteArrayView(converted_.constData(), out - converted_.constData());
    }
    // Each turn takes one line or the unfinished remainder, so the loop ends; what is left once
    // resuming is over is appended unchanged.
    while (!lines.isEmpty() && resuming_ != Resuming::no)
        lines = resume(lines, text);
    text.append(lines);
}

QByteArrayView DeviceText::resume(QByteArrayView lines, QByteArray& text) {
    const qsizetype end = lines.indexOf(lineFeed);
    const bool whole = end >= 0;
    const QByteArrayView line = whole ? lines.first(end + 1) : lines;
    const QByteArrayView rest = whole ? lines.sliced(end + 1) : QByteArrayView();
    if (resuming_ == Resuming::fragment) {
        leftOut_ += std::uint64_t(line.size());
        // Only its start is kept, to tell whether it was the header's first line.
        if (pending_.size() <= longestHeaderLine)
            pending_.append(line);
        if (whole) {
            // A device that restarted may begin exactly with the first header line. That line is
            // dropped as the fragment, and the comparison goes on with the second.
            headerMatched_ = matchesHeader(pending_, true) ? 1 : 0;
            pending_.clear();
            resuming_ = headerMatched_ < headerLines_ ? Resuming::header : Resuming::no;
        }
        return rest;
    }
    pending_.append(line);
    // An unfinished line stays in pending_ while it is a prefix of the header's. With header
    // "-10", "-1" is held; if "2\n" follows, "-12\n" goes to the file whole.
    if (matchesHeader(pending_, whole)) {
        if (whole) {
            leftOut_ += std::uint64_t(pending_.size());
            pending_.clear();
            if (++headerMatched_ >= headerLines_)
                resuming_ = Resuming::no;
        }
        return rest;
    }
    // Not the header's line: it is the device's, as it came.
    text.append(pending_);
    pending_.clear();
    resuming_ = Resuming::no;
    return rest;
}

// Whether `line` is the next header line, or while not `whole` may still become it.
bool DeviceText::matchesHeader(QByteArrayView line, bool whole) const {
    // The 2 leaves room for the CR and LF that lineText() removes.
    if (headerMatched_ >= headerLines_ || line.size() > longestHeaderLine + 2)
        return false;
    const HeaderLine& header = header_[std::size_t(headerMatched_)];
    if (header.tooLong)
        return false;
    const std::string text = lineText(line);
    const std::string_view expected(header.text.constData(), std::size_t(header.text.size()));
    return whole ? text == expected : expected.starts_with(text);
}

// Collects the first two lines even when they arrive in pieces, and does nothing after that. At
// most 1027 bytes of a line are kept, one more than the 1026 allowed, which is enough to mark it
// as too long.
void DeviceText::written(QByteArrayView text) {
    while (headerLines_ < 2 && !text.isEmpty()) {
        const qsizetype end = text.indexOf(lineFeed);
        const QByteArrayView piece = end >= 0 ? text.first(end + 1) : text;
        // Beyond the longest a match is refused anyway.
        headerLine_.append(piece.first(std::min(piece.size(), longestHeaderLine + 3 - headerLine_.size())));
        if (end < 0)
            return;
        text = text.sliced(end + 1);
        const bool tooLong = headerLine_.size() > longestHeaderLine + 2;
        const std::string kept = lineText(headerLine_);
        header_[std::size_t(headerLines_)] = {QByteArray(kept.data(), qsizetype(kept.size())), tooLong};
        headerLine_.clear();
        ++headerLines_;
    }
}

void DeviceText::wentAway() {
    // held() depends on pending_ and resuming_, so it must be read before both are reset. A
    // fragment adds nothing here, as its bytes were counted when they came.
    leftOut_ += held();
    pending_.clear();
    afterCarriageReturn_ = false;
    resuming_ = Resuming::no;
}

void DeviceText::returned() {
    // Each raw byte is a whole reading, so there is no broken line to skip.
    if (raw_)
        return;
    pending_.clear();
    headerMatched_ = 0;
    afterCarriageReturn_ = false;
    resuming_ = Resuming::fragment;
}

QByteArray DeviceText::release() {
    // Only a possible header line is handed back; the start kept of a fragment is already counted
    // as left out.
    if (resuming_ != Resuming::header)
        return {};
    resuming_ = Resuming::no;
    return std::exchange(pending_, QByteArray());
}

}  // namespace device
