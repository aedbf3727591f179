// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/csv_export.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "csv_numbers.h"
#include "export/output_file.h"

namespace {

// Lines are gathered into blocks this large before they are written.
constexpr std::size_t blockBytes = std::size_t{1} << 20;
// Lines written between two calls of the progress callback: about a block.
constexpr std::size_t linesABatch = std::size_t{1} << 15;
using csv::longestNumber;
using csv::writeNumber;
using csv::writeSample;

// Shortest round-trip formatting costs more than the rest of a line, and a
// series holds few distinct values (a byte's worth per header): each value's
// text is kept, in a slot chosen by its bits.
class ValueTexts {
public:
    char* write(char* at, double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        Slot& slot = slots_[(bits ^ (bits >> 29) ^ (bits >> 47)) % slots_.size()];
        if (!slot.used || slot.bits != bits) {
            slot.size = static_cast<std::uint8_t>(writeNumber(slot.text, value) - slot.text);
            slot.bits = bits;
            slot.used = true;
        }
        return std::copy_n(slot.text, slot.size, at);
    }

private:
    struct Slot {
        std::uint64_t bits = 0;
        bool used = false;
        std::uint8_t size = 0;
        char text[longestNumber];
    };
    std::array<Slot, 1024> slots_{};
};

// The header's text of the column `kind`:`name`, quoted where it must be.
std::string field(std::string_view kind, std::string_view name) {
    std::string text;
    text.append(kind).append(":").append(name);
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted(1, '"');
    for (const char c : text) {
        quoted.push_back(c);
        if (c == '"')
            quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

// The points of one curve within the range, read in ascending X.
struct Column {
    const model::Curve* points = nullptr;
    std::size_t begin = 0;
    std::size_t next = 0;
    std::size_t end = 0;
    ValueTexts texts;

    bool done() const { return next == end; }
    double x() const { return points->x(next); }
};

class CsvWriter {
public:
    CsvWriter(const QString& path, std::optional<double> rate, const model::References* references)
        : file_(path), rate_(rate) {
        std::string header = rate_ ? "sample,seconds,volts,degrees" : "sample,volts,degrees";
        for (std::size_t i = 0; references && i < references->size(); ++i)
            header.append(",")
                .append(field("volts", (*references)[i].name))
                .append(",")
                .append(field("degrees", (*references)[i].name));
        header += '\n';
        const std::size_t columns = 2 + (references ? 2 * references->size() : 0);
        const std::size_t longestLine = (columns + 2) * (longestNumber + 1);
        block_ = std::make_unique_for_overwrite<char[]>(std::max(blockBytes, header.size()) + longestLine);
        used_ =
            static_cast<std::size_t>(std::copy(header.begin(), header.end(), block_.get()) - block_.get());
    }

    // The line of sample `x`: each column's value there where it has one,
    // taken from it.
    void line(double x, std::span<Column> columns) {
        char* at = writeSample(block_.get() + used_, x);
        if (rate_) {
            *at++ = ',';
            at = writeNumber(at, x / *rate_);
        }
        for (Column& column : columns) {
            *at++ = ',';
            if (!column.done() && column.x() == x)
                at = column.texts.write(at, column.points->y(column.next++));
        }
        *at++ = '\n';
        used_ = static_cast<std::size_t>(at - block_.get());
        if (used_ >= blockBytes)
            flush();
    }

    void finish() {
        flush();
        file_.commit();
    }

private:
    void flush() {
        file_.write({block_.get(), used_});
        used_ = 0;
    }

    OutputFile file_;
    std::optional<double> rate_;
    std::unique_ptr<char[]> block_;
    std::size_t used_ = 0;
};

}  // namespace

bool writeCsv(const QString& path, const model::Curve& volts, const model::Curve& degrees,
              std::optional<model::Limits> xRange, const std::function<bool(double share)>& keepGoing,
              std::optional<double> rate, const model::References* references) {
    CsvWriter csv(path, rate, references);
    // The curves', then each reference's: all ascend in X, merged by X, equal
    // X paired in order.
    std::vector<const model::Curve*> curves{&volts, &degrees};
    for (std::size_t i = 0; references && i < references->size(); ++i) {
        curves.push_back(&(*references)[i].curves.volts());
        curves.push_back(&(*references)[i].curves.degrees());
    }
    std::vector<Column> columns(curves.size());
    double points = 0;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const model::IndexRange within =
            xRange ? curves[i]->indexRange(*xRange) : model::IndexRange{0, curves[i]->size()};
        columns[i].points = curves[i];
        columns[i].begin = columns[i].next = within.begin;
        columns[i].end = within.end;
        points += double(within.end - within.begin);
    }
    for (std::size_t lines = 1;; ++lines) {
        if (keepGoing && lines % linesABatch == 0) {
            double written = 0;
            for (const Column& column : columns)
                written += double(column.next - column.begin);
            if (!keepGoing(written / points))
                return false;
            // Points taken back meanwhile (a playback tick out of memory) are left out.
            for (Column& column : columns) {
                column.end = std::min(column.end, column.points->size());
                column.next = std::min(column.next, column.end);
            }
        }
        std::optional<double> x;
        for (const Column& column : columns)
            if (!column.done() && (!x || column.x() < *x))
                x = column.x();
        if (!x)
            break;
        csv.line(*x, columns);
    }
    csv.finish();
    return true;
}
