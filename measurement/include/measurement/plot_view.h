// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>

#include "measurement/low_byte_summary.h"
#include "measurement/low_bytes.h"

namespace measurement {

// What plotting does to the window: the two curves and Chart1's value axis.
// The window's charts implement it, as do a headless export's. Any call may
// throw Failure, which ends the operation that made it.
class PlotView {
public:
    // How far plotting a whole file has come.
    struct PlotProgress {
        std::size_t readings;     // plotted so far
        std::uint64_t bytesRead;  // of the file, its header included
        std::uint64_t fileBytes;  // the file's size when it was opened
    };

    enum class Series { Series1, Series2 };

    virtual ~PlotView() = default;

    // Series1 (voltage, Chart1) and Series2 (degrees, Chart2). Points stay in
    // ascending X; a point whose X equals existing ones goes after them.
    virtual void append(Series series, double x, double y) = 0;
    virtual void clear(Series series) = 0;
    // Removes the series' points whose X is x or more.
    virtual void clearFrom(Series series, double x) = 0;

    // Appends yOfLowByte[lowBytes[i]] at X = firstX + i, as append would one
    // by one, but in one step, for plotting a whole file. A file holds
    // millions of readings but a header gives only 256 values, so a view may
    // keep a byte a point. `summary` holds what the bytes hold, worked out
    // for a view that keeps the run from index SampleX on (see plotRest).
    virtual void appendTabulatedRun(Series series, double firstX, const LowByteTable& yOfLowByte,
                                    LowByteRun lowBytes, const LowByteSummary& summary) {
        static_cast<void>(summary);
        for (std::uint8_t lowByte : lowBytes)
            append(series, firstX++, yOfLowByte[lowByte]);
    }

    // Asked every few thousand readings while a whole file is plotted, after
    // they have been appended: false stops reading further lines, keeping the
    // points so far and the file at the next unread line.
    virtual bool keepPlotting(const PlotProgress& progress) {
        static_cast<void>(progress);
        return true;
    }

    // Chart1's fixed value axis.
    // Throws Failure "Axis Maximum Value must be >= Minimum" when value < minimum.
    virtual void setAxisMaximum(double value) = 0;
    // Throws Failure "Axis Minimum Value must be <= Maximum" when value > maximum.
    virtual void setAxisMinimum(double value) = 0;
};

}  // namespace measurement
