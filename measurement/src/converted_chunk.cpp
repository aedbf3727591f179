// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/converted_chunk.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "measurement/byte_source.h"
#include "measurement/conversion_table.h"
#include "measurement/numbers.h"
#include "measurement/reading_scanner.h"
#include "measurement/sample_file.h"
#include "membaca/failure.h"

namespace measurement {

namespace {

// Read with the range, so that the last line's end is found without a second read.
constexpr std::size_t lookAhead = 4096;

const char* findLineFeed(const char* begin, const char* end) {
    return static_cast<const char*>(
        std::memchr(begin, SampleFile::lineFeed, static_cast<std::size_t>(end - begin)));
}

}  // namespace

void ConvertedChunk::convert(const ByteSource& bytes, const ConversionTable& table, std::uint64_t first,
                             std::size_t chunkBytes, bool firstStartsLine, std::size_t marksEvery) noexcept {
    try {
        reset();
        const bool inPlace = readInPlace(bytes, first, chunkBytes, firstStartsLine);
        if (!inPlace)
            read(bytes, first, chunkBytes, firstStartsLine);
        convertLines(table, marksEvery);
        // Zeros seen where the file was cut short or a byte could not be
        // read: the reads tell what is there.
        if (inPlace && !bytes.viewsIntact(std::max(offsetOf(data() + linesEnd_), first + chunkBytes))) {
            reset();
            read(bytes, first, chunkBytes, firstStartsLine);
            convertLines(table, marksEvery);
        }
        bytes.doneWith(from_, static_cast<std::size_t>(first + chunkBytes - from_));
    } catch (...) {
        // Its readings may lack their marks.
        failWhole(std::current_exception());
    }
}

void ConvertedChunk::reset() noexcept {
    readings_ = 0;
    marks_.clear();
    summarised_ = 0;
    end_ = ChunkEnd::more;
    endOffset_ = 0;
    failure_ = nullptr;
    stoppedAtLine_ = false;
}

void ConvertedChunk::summarise(const BatchSummariser& summariser, std::size_t readingsBefore) noexcept {
    try {
        if (summaries_.size() < marks_.size())
            summaries_.resize(marks_.size());
        std::size_t done = 0;
        for (std::size_t mark = 0; mark < marks_.size(); ++mark) {
            summariser.summarise(lowBytes().subspan(done, marks_[mark].readings - done),
                                 readingsBefore + done, summaries_[mark]);
            done = marks_[mark].readings;
        }
        summarised_ = marks_.size();
    } catch (...) {
        failWhole(std::current_exception());
    }
}

void ConvertedChunk::failWhole(std::exception_ptr failure) noexcept {
    readings_ = 0;
    marks_.clear();
    summarised_ = 0;
    end_ = ChunkEnd::failed;
    endOffset_ = 0;
    failure_ = std::move(failure);
    stoppedAtLine_ = false;
}

bool ConvertedChunk::readInPlace(const ByteSource& bytes, std::uint64_t first, std::size_t chunkBytes,
                                 bool firstStartsLine) {
    const std::uint64_t from = firstStartsLine ? first : first - 1;
    // The scan looks at a few bytes before a line, and past the last one.
    if (from < paddingBefore)
        return false;
    const auto rangeBytes = static_cast<std::size_t>(first + chunkBytes - from);
    const std::span<const char> view =
        bytes.view(from - paddingBefore, paddingBefore + rangeBytes + lookAhead + scanPaddingAfter);
    if (view.size() < paddingBefore + rangeBytes + scanPaddingAfter)
        return false;  // the end of the data, read as it ends
    const char* const at = view.data() + paddingBefore;
    const char* const linesMayEnd = view.data() + view.size() - scanPaddingAfter;
    // The scan takes the byte before its first line for the LF that ends the line before.
    if (firstStartsLine && at[-1] != SampleFile::lineFeed)
        return false;
    // As read() finds them.
    std::size_t begin = 0;
    std::size_t end = 0;
    if (!firstStartsLine) {
        const char* const lf = findLineFeed(at, at + rangeBytes - 1);
        begin = lf == nullptr ? 0 : static_cast<std::size_t>(lf - at) + 1;
    }
    if (firstStartsLine || begin != 0) {
        const char* const lf = findLineFeed(at + rangeBytes - 1, linesMayEnd);
        if (lf == nullptr)
            return false;  // a long line, read on as far as it runs
        end = static_cast<std::size_t>(lf - at) + 1;
    }
    from_ = from;
    data_ = at;
    linesBegin_ = begin;
    linesEnd_ = end;
    dataEndsAtLinesEnd_ = false;
    return true;
}

void ConvertedChunk::read(const ByteSource& bytes, std::uint64_t first, std::size_t chunkBytes,
                          bool firstStartsLine) {
    // The byte before the range tells whether a line starts at its first byte.
    from_ = firstStartsLine ? first : first - 1;
    const std::size_t rangeBytes = static_cast<std::size_t>(first + chunkBytes - from_);
    std::size_t wanted = rangeBytes + lookAhead;
    reserveBytes(wanted, 0);
    data_ = buffer();
    std::size_t got = readInto(bytes, 0, wanted);

    linesBegin_ = 0;
    if (!firstStartsLine) {
        const char* const lf = findLineFeed(data(), data() + std::min(got, rangeBytes - 1));
        if (lf == nullptr) {
            // No line starts here; where the file ended before the range did,
            // the data ended with the line before (or was cut short there,
            // when a byte could not be read).
            dataEndsAtLinesEnd_ = got < rangeBytes;
            linesBegin_ = linesEnd_ = dataEndsAtLinesEnd_ ? got : 0;
            return;
        }
        linesBegin_ = static_cast<std::size_t>(lf - data()) + 1;
    }
    // The last line that starts in the range ends at the first LF from the
    // range's last byte on; it may run far past the range.
    for (std::size_t searched = rangeBytes - 1;;) {
        if (searched < got) {
            if (const char* const lf = findLineFeed(data() + searched, data() + got)) {
                linesEnd_ = static_cast<std::size_t>(lf - data()) + 1;
                dataEndsAtLinesEnd_ = false;
                return;
            }
            searched = got;
        }
        if (got < wanted) {
            linesEnd_ = failure_ ? wholeLinesEnd(got) : got;
            dataEndsAtLinesEnd_ = true;
            return;
        }
        wanted = 2 * got;
        reserveBytes(wanted, got);
        got += readInto(bytes, got, wanted - got);
    }
}

void ConvertedChunk::convertLines(const ConversionTable& table, std::size_t marksEvery) {
    const std::size_t lineBytes = linesEnd_ - linesBegin_;
    // Every line converted takes at least two bytes, but a last one without LF.
    const std::size_t mostReadings = lineBytes / 2 + 1;
    if (lowByteCapacity_ < mostReadings) {
        lowBytes_.reset();
        lowBytes_ = std::make_unique_for_overwrite<std::uint8_t[]>(mostReadings);
        lowByteCapacity_ = mostReadings;
    }
    // Plain lines are never looked at one by one, so they may only be taken
    // fast when no reading overflows.
    const bool fast = !table.overflowsAny();
    const char* line = data() + linesBegin_;
    const char* const end = data() + linesEnd_;
    std::size_t nextMark = marksEvery;
    const auto markIfDue = [&] {
        if (readings_ == nextMark) {
            mark(line);
            nextMark += marksEvery;
        }
    };
    const auto finish = [&](ChunkEnd how, const char* resumeAt) {
        if (readings_ != (marks_.empty() ? 0 : marks_.back().readings))
            mark(line);
        end_ = how;
        endOffset_ = offsetOf(resumeAt);
        if (how != ChunkEnd::failed)
            failure_ = nullptr;  // a read failure past the lines converted
    };
    while (line < end) {
        if (fast) {
            // The scan may write as far as its capacity, past what it reads.
            const std::size_t capacity = std::min(nextMark, lowByteCapacity_) - readings_;
            const PlainScan scan = scanPlainReadings(line, end, lowBytes_.get() + readings_, capacity);
            readings_ += scan.readings;
            line = scan.stop;
            if (readings_ == nextMark) {
                markIfDue();
                continue;
            }
            if (line == end)
                break;
        }
        // A line that is not plain, read and converted by the full rules.
        if (*line == SampleFile::ctrlZ) {
            finish(ChunkEnd::dataEnded, line);
            return;
        }
        const char* const lf = findLineFeed(line, end);
        const char* const next = lf ? lf + 1 : end;
        std::string_view text(line, static_cast<std::size_t>((lf ? lf : end) - line));
        if (text.find(SampleFile::carriageReturn) != std::string_view::npos) {
            crFreeLine_.clear();
            SampleFile::appendLineText(crFreeLine_, text);
            text = crFreeLine_;
        }
        std::int32_t reading;
        try {
            reading = toReading(text);
        } catch (const membaca::Failure&) {
            failure_ = std::current_exception();
            stopLine_.assign(text);
            stoppedAtLine_ = true;
            finish(ChunkEnd::failed, next);
            return;
        }
        if (table.overflows(reading)) {
            stopLine_.assign(text);
            stoppedAtLine_ = true;
            finish(ChunkEnd::overflows, next);
            return;
        }
        lowBytes_[readings_++] = static_cast<std::uint8_t>(ConversionTable::lowByte(reading));
        line = next;
        markIfDue();
    }
    // A byte that could not be read cuts the data short rather than ending it.
    finish(!dataEndsAtLinesEnd_ ? ChunkEnd::more : failure_ ? ChunkEnd::failed : ChunkEnd::dataEnded, end);
}

std::size_t ConvertedChunk::readInto(const ByteSource& bytes, std::size_t at, std::size_t size) {
    ReadOn read = readOn(bytes, from_ + at, buffer() + at, size);
    if (read.failure)
        failure_ = std::move(read.failure);
    return read.count;
}

std::size_t ConvertedChunk::wholeLinesEnd(std::size_t got) const {
    const std::string_view lines(data() + linesBegin_, got - linesBegin_);
    const std::size_t lf = lines.rfind(SampleFile::lineFeed);
    return lf == std::string_view::npos ? linesBegin_ : linesBegin_ + lf + 1;
}

void ConvertedChunk::reserveBytes(std::size_t size, std::size_t kept) {
    const std::size_t needed = paddingBefore + size + scanPaddingAfter;
    if (byteCapacity_ >= needed)
        return;
    auto bytes = std::make_unique_for_overwrite<char[]>(needed);
    // The scan reads before a line: here it must find no digit.
    std::memset(bytes.get(), SampleFile::lineFeed, paddingBefore);
    if (kept != 0)
        std::memcpy(bytes.get() + paddingBefore, buffer(), kept);
    bytes_ = std::move(bytes);
    byteCapacity_ = needed;
    data_ = buffer();
}

// Kept as the marks are made: by the time they are asked for, a view's bytes
// may be gone.
void ConvertedChunk::mark(const char* line) {
    marks_.push_back({readings_, offsetOf(line)});
    if (markLines_.size() < marks_.size())
        markLines_.emplace_back();
    std::string& text = markLines_[marks_.size() - 1];
    const char* lineEnd = line;
    if (lineEnd[-1] == SampleFile::lineFeed)
        --lineEnd;
    const char* lineStart = data() + linesBegin_;
    const std::string_view before(lineStart, static_cast<std::size_t>(lineEnd - lineStart));
    if (const std::size_t lf = before.rfind(SampleFile::lineFeed); lf != std::string_view::npos)
        lineStart += lf + 1;
    text.clear();
    SampleFile::appendLineText(text,
                               std::string_view(lineStart, static_cast<std::size_t>(lineEnd - lineStart)));
}

}  // namespace measurement
