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
#include <string_view>

#include "export/output_file.h"

namespace {

// Lines are gathered into blocks this large before they are written.
constexpr std::size_t blockBytes = std::size_t{1} << 20;
// Lines written between two calls of the progress callback: about a block.
constexpr std::size_t linesABatch = std::size_t{1} << 15;
// Room for the longest text of a double, in the shortest form.
constexpr std::size_t longestNumber = 32;
constexpr std::size_t longestLine = 4 * longestNumber + 4;

char* writeNumber(char* at, double value) { return std::to_chars(at, at + longestNumber, value).ptr; }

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

// Sample numbers run on by one: whole ones are written as integers (as
// shortest doubles they would read 1e+08 among their neighbours).
char* writeSample(char* at, double x) {
    constexpr double exactIntegers = 9007199254740992.0;  // 2^53
    if (std::abs(x) <= exactIntegers && x == std::trunc(x) && !(x == 0 && std::signbit(x)))
        return std::to_chars(at, at + longestNumber, static_cast<std::int64_t>(x)).ptr;
    return writeNumber(at, x);
}

class CsvWriter {
public:
    CsvWriter(const QString& path, std::optional<double> rate) : file_(path), rate_(rate) {
        const std::string_view header = rate_ ? "sample,seconds,volts,degrees\n" : "sample,volts,degrees\n";
        used_ =
            static_cast<std::size_t>(std::copy(header.begin(), header.end(), block_.get()) - block_.get());
    }

    void line(double x, const double* volts, const double* degrees) {
        char* at = writeSample(block_.get() + used_, x);
        *at++ = ',';
        if (rate_) {
            at = writeNumber(at, x / *rate_);
            *at++ = ',';
        }
        if (volts)
            at = voltTexts_.write(at, *volts);
        *at++ = ',';
        if (degrees)
            at = degreeTexts_.write(at, *degrees);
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
    std::unique_ptr<char[]> block_ = std::make_unique_for_overwrite<char[]>(blockBytes + longestLine);
    std::size_t used_ = 0;
    ValueTexts voltTexts_;
    ValueTexts degreeTexts_;
};

// The points within `range`; all without one.
model::IndexRange within(const model::Curve& points, std::optional<model::Limits> range) {
    return range ? points.indexRange(*range) : model::IndexRange{0, points.size()};
}

}  // namespace

bool writeCsv(const QString& path, const model::Curve& volts, const model::Curve& degrees,
              std::optional<model::Limits> xRange, const std::function<bool(double share)>& keepGoing,
              std::optional<double> rate) {
    CsvWriter csv(path, rate);
    auto [v, vEnd] = within(volts, xRange);
    auto [d, dEnd] = within(degrees, xRange);
    const std::size_t vBegin = v;
    const std::size_t dBegin = d;
    const double points = double(vEnd - v + dEnd - d);
    std::size_t lines = 0;
    // Both series ascend in X: merged by X, equal X paired in order.
    while (v < vEnd || d < dEnd) {
        if (keepGoing && ++lines % linesABatch == 0) {
            if (!keepGoing(double(v - vBegin + d - dBegin) / points))
                return false;
            // Points taken back meanwhile (a playback tick out of memory) are left out.
            vEnd = std::min(vEnd, volts.size());
            dEnd = std::min(dEnd, degrees.size());
            v = std::min(v, vEnd);
            d = std::min(d, dEnd);
        }
        if (d == dEnd || (v < vEnd && volts.x(v) < degrees.x(d))) {
            const double y = volts.y(v);
            csv.line(volts.x(v++), &y, nullptr);
        } else if (v == vEnd || degrees.x(d) < volts.x(v)) {
            const double y = degrees.y(d);
            csv.line(degrees.x(d++), nullptr, &y);
        } else {
            const double vy = volts.y(v);
            const double dy = degrees.y(d);
            csv.line(volts.x(v), &vy, &dy);
            ++v;
            ++d;
        }
    }
    csv.finish();
    return true;
}
