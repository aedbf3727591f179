// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "measurement/low_bytes.h"

namespace measurement {

// What a view keeps of a batch of low bytes besides the bytes themselves,
// worked out by a Load's workers while they convert, so that the view need
// not read the bytes again. Each view that wants one defines its own.
class BatchSummary {
public:
    virtual ~BatchSummary() = default;
};

// Makes the batch summaries of one Load for the view that gave it.
class BatchSummariser {
public:
    virtual ~BatchSummariser() = default;
    // Summarises `lowBytes`, the readings of the Load that follow its first
    // `readingsBefore`, into `summary`, made anew or reusing what it holds.
    // Called on the Load's threads, for several batches at once. Throws
    // std::bad_alloc when memory runs out.
    virtual void summarise(LowBytes lowBytes, std::size_t readingsBefore,
                           std::unique_ptr<BatchSummary>& summary) const = 0;
};

// The curves' side of plotting: Series1 (the voltage, on Chart1) and Series2
// (the degrees, on Chart2), whose points go together reading by reading. The
// model of what is plotted keeps them; the window's charts and a headless
// export pass them on. Points stay in ascending X; a point whose X equals
// existing ones goes after them.
class PlotCurves {
public:
    virtual ~PlotCurves() = default;

    // One reading's points at X = x: `volts` on Series1 and `degrees` on
    // Series2, where degrees are missing when they overflowed (Series2 then
    // gets no point). When memory runs out (std::bad_alloc) the points from
    // X = x on are taken back from both curves.
    virtual void append(double x, double volts, std::optional<double> degrees) = 0;
    // A batch of readings: volts[lowBytes[i]] and degrees[lowBytes[i]] at
    // X = firstX + i, as append() would give them one by one, in one step. A
    // file holds millions of readings but a header gives only 256 values, so
    // the curves may keep a byte a reading between them. `summary`, if any,
    // is what the Load's summariser() made of these bytes. When memory runs
    // out the points from X = firstX on are taken back from both curves.
    virtual void appendReadings(double firstX, const LowByteTable& volts, const LowByteTable& degrees,
                                LowBytes lowBytes, const BatchSummary* summary) {
        static_cast<void>(summary);
        try {
            for (std::size_t i = 0; i < lowBytes.size(); ++i)
                append(firstX + double(i), volts[lowBytes[i]], degrees[lowBytes[i]]);
        } catch (...) {
            clearFrom(firstX);
            throw;
        }
    }
    // Removes every point of both curves.
    virtual void clear() = 0;
    // Removes the points of both curves whose X is x or more. Throws nothing.
    virtual void clearFrom(double x) noexcept = 0;
    // What summarises the batches of a Load that appends after the points as
    // they are now; none where the curves want no summaries.
    virtual std::unique_ptr<BatchSummariser> summariser() const { return nullptr; }
};

// What plotting does to the window: the curves, Chart1's fixed value axis,
// and the progress of plotting a whole file. The window's charts implement
// it, as do a headless export's. Any call may throw Failure, which ends the
// operation that made it.
class PlotView : public PlotCurves {
public:
    // How far plotting a whole file has come.
    struct PlotProgress {
        std::size_t readings;     // plotted so far
        std::uint64_t bytesRead;  // of the file, its header included
        std::uint64_t fileBytes;  // the file's size when it was opened
    };

    // Asked every few thousand readings while a whole file is plotted, after
    // they have been appended: false stops reading further lines, keeping the
    // points so far and the file at the next unread line.
    virtual bool keepPlotting(const PlotProgress& progress) {
        static_cast<void>(progress);
        return true;
    }

    // Throws Failure "Axis Maximum Value must be >= Minimum" when value < minimum.
    virtual void setAxisMaximum(double value) = 0;
    // Throws Failure "Axis Minimum Value must be <= Maximum" when value > maximum.
    virtual void setAxisMinimum(double value) = 0;
};

// A view that plots into another's curves: for one that adds only its own
// value axis or progress. The curves must outlive it.
class PlotViewOver : public PlotView {
public:
    explicit PlotViewOver(PlotCurves& curves) : curves_(curves) {}

    void append(double x, double volts, std::optional<double> degrees) override {
        curves_.append(x, volts, degrees);
    }
    void appendReadings(double firstX, const LowByteTable& volts, const LowByteTable& degrees,
                        LowBytes lowBytes, const BatchSummary* summary) override {
        curves_.appendReadings(firstX, volts, degrees, lowBytes, summary);
    }
    void clear() override { curves_.clear(); }
    void clearFrom(double x) noexcept override { curves_.clearFrom(x); }
    std::unique_ptr<BatchSummariser> summariser() const override { return curves_.summariser(); }

private:
    PlotCurves& curves_;
};

}  // namespace measurement
