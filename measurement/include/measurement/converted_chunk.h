// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "measurement/low_bytes.h"
#include "measurement/plot_view.h"

namespace measurement {

class ByteSource;
class ConversionTable;

// How the conversion of a chunk ended.
enum class ChunkEnd {
    more,       // every line that starts in the chunk was converted
    dataEnded,  // the data ends in the chunk: the end of the file, or Ctrl-Z at a line start
    failed,     // a line failed the integer rule, or a byte could not be read, or memory ran out
    overflows,  // a line's reading overflows its conversion, so it must go the formula's way
};

// After `readings` readings of a chunk, the file offset just after their lines.
struct ReadingsMark {
    std::size_t readings;
    std::uint64_t offset;
};

// The readings of one chunk of a sample file: the lines that start in a range
// of its bytes, converted on their own, so that chunks can be converted at once
// on several threads and joined in file order. Every line is read as
// SampleFile::readLine reads it and converted as toInteger does; plain lines
// take the fast path (reading_scanner.h).
class ConvertedChunk {
public:
    // Converts the lines that start in the bytes [first, first +
    // chunkBytes), stopping at the first line that ends the data, fails or
    // overflows (see ChunkEnd); `first` starts a line when firstStartsLine, and
    // chunkBytes is not 0. The last line is read on past the range to its end.
    // Marks every `marksEvery` readings and after the last one. Throws nothing:
    // a failure is kept, with the readings before it: those of the whole lines
    // before a byte that could not be read, none when memory ran out. Reuses
    // the storage of earlier chunks.
    void convert(const ByteSource& bytes, const ConversionTable& table, std::uint64_t first,
                 std::size_t chunkBytes, bool firstStartsLine, std::size_t marksEvery) noexcept;

    // Each reading's low byte, in file order.
    std::span<const std::uint8_t> lowBytes() const { return {lowBytes_.get(), readings_}; }
    std::span<const ReadingsMark> marks() const { return marks_; }
    // The summary of mark `mark`'s batch of low bytes (from the mark before,
    // or the first reading), once summarise() has run; null without one.
    const BatchSummary* summary(std::size_t mark) const {
        return mark < summarised_ ? summaries_[mark].get() : nullptr;
    }
    // Summarises the batches between the marks with `summariser`, the
    // chunk's first reading the Load's reading `readingsBefore`. Throws
    // nothing: when memory runs out, the chunk ends failed there, as
    // convert() does.
    void summarise(const BatchSummariser& summariser, std::size_t readingsBefore) noexcept;
    ChunkEnd end() const { return end_; }

    // Where reading goes on after this chunk: after the last line converted,
    // or the failing or overflowing line, or where the data ends. Unknown
    // when the failure is not a line's.
    std::uint64_t endOffset() const { return endOffset_; }
    // The failure, with ChunkEnd::failed.
    std::exception_ptr failure() const { return failure_; }
    // Whether the chunk stopped at a line (failed or overflows), and its text.
    bool stoppedAtLine() const { return stoppedAtLine_; }
    const std::string& stopLine() const { return stopLine_; }

    // The text of the line that ends at mark `mark`.
    const std::string& lineBefore(std::size_t mark) const { return markLines_[mark]; }

private:
    // Clears what an earlier conversion left.
    void reset() noexcept;
    void read(const ByteSource& bytes, std::uint64_t first, std::size_t chunkBytes, bool firstStartsLine);
    // Finds the lines in the source's view of its bytes; false, having
    // changed nothing, where there is none or the lines cannot be told there.
    bool readInPlace(const ByteSource& bytes, std::uint64_t first, std::size_t chunkBytes,
                     bool firstStartsLine);
    // Marks the readings so far, the lines before at `line`.
    void mark(const char* line);
    // Ends the chunk failed with `failure`, keeping nothing of it.
    void failWhole(std::exception_ptr failure) noexcept;
    void convertLines(const ConversionTable& table, std::size_t marksEvery);
    // Reads up to size bytes to data()[at]; returns how many, fewer at the end
    // of the data or before a byte that cannot be read, whose failure is kept.
    std::size_t readInto(const ByteSource& bytes, std::size_t at, std::size_t size);
    // In data(): the end of the last whole line of the `got` bytes read.
    std::size_t wholeLinesEnd(std::size_t got) const;
    // Room for size bytes of data, keeping the first `kept`.
    void reserveBytes(std::size_t size, std::size_t kept);
    // Where the bytes are read into, and where the lines are: the same, or
    // the source's view.
    char* buffer() const { return bytes_.get() + paddingBefore; }
    const char* data() const { return data_; }
    std::uint64_t offsetOf(const char* at) const { return from_ + static_cast<std::uint64_t>(at - data()); }

    static constexpr std::size_t paddingBefore = 8;

    std::unique_ptr<char[]> bytes_;  // paddingBefore, the data, padding after
    const char* data_ = nullptr;     // the byte at the file offset from_
    std::size_t byteCapacity_ = 0;
    std::unique_ptr<std::uint8_t[]> lowBytes_;
    std::size_t lowByteCapacity_ = 0;
    std::vector<ReadingsMark> marks_;
    std::vector<std::string> markLines_;  // the text of the line before each mark, as lineBefore gives it
    std::vector<std::unique_ptr<BatchSummary>> summaries_;  // kept for reuse
    std::size_t summarised_ = 0;                            // the marks summaries_ holds

    std::uint64_t from_ = 0;      // the file offset of data()[0]
    std::size_t linesBegin_ = 0;  // in data(): the chunk's first line
    std::size_t linesEnd_ = 0;    // in data(): after its last line
    bool dataEndsAtLinesEnd_ = false;
    std::size_t readings_ = 0;
    ChunkEnd end_ = ChunkEnd::more;
    std::uint64_t endOffset_ = 0;
    std::exception_ptr failure_;
    bool stoppedAtLine_ = false;
    std::string stopLine_;
    std::string crFreeLine_;  // a line's text without its CRs
};

}  // namespace measurement
