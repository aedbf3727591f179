// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "measurement/low_bytes.h"

namespace measurement {

// What the operations may do to the window. The window implements it; tests
// implement it with a recording fake. Any call may throw Failure, which ends the
// operation that made it.
class MainView {
public:
    // How far plotting a whole file has come.
    struct PlotProgress {
        std::size_t readings;     // plotted so far
        std::uint64_t bytesRead;  // of the file, its header included
        std::uint64_t fileBytes;  // the file's size when it was opened
    };

    enum class EditBox { Edit1, Edit2 };
    enum class Control { TabSheet2, TabSheet3, Button2, Button3, Button4 };
    enum class Series { Series1, Series2 };

    virtual ~MainView() = default;

    // Edit1 (lowest point) and Edit2 (range): the box's whole text, valid
    // until the box changes (a header line may be hundreds of megabytes).
    virtual const std::string& editText(EditBox box) const = 0;
    virtual void setEditText(EditBox box, std::string text) = 0;

    // CheckBox1, "don't simulate".
    virtual bool isChecked() const = 0;

    // A disabled page keeps its tab selectable, but its controls take no input.
    virtual void setEnabled(Control control, bool enabled) = 0;

    // Timer1. Starting a running timer changes nothing.
    // Throws Failure "Not enough timers available" when it cannot start.
    virtual void setTimerRunning(bool running) = 0;
    virtual bool isTimerRunning() const = 0;

    // Highlights tab `index` of PageControl1.
    virtual void selectTab(int index) = 0;

    // OpenDialog1: the chosen file's full path, or nothing when cancelled.
    virtual std::optional<std::string> chooseFile() = 0;

    // Ends the application once the current event has been handled.
    virtual void terminate() = 0;

    // The user's decimal separator, for the header values.
    virtual char decimalSeparator() const = 0;

    // Series1 (voltage, Chart1) and Series2 (degrees, Chart2). Points stay in
    // ascending X; a point whose X equals existing ones goes after them.
    virtual void appendPoint(Series series, double x, double y) = 0;
    virtual void clearPoints(Series series) = 0;
    // Removes the series' points whose X is x or more.
    virtual void clearPointsFrom(Series series, double x) = 0;

    // Appends yOfLowByte[lowBytes[i]] at X = firstX + i, as appendPoint would
    // one by one, but in one step, for plotting a whole file. A file holds
    // millions of readings but a header gives only 256 values, so a window may
    // keep a byte a point.
    virtual void appendTabulatedPoints(Series series, double firstX, const LowByteTable& yOfLowByte,
                                       LowByteRun lowBytes) {
        for (std::uint8_t lowByte : lowBytes)
            appendPoint(series, firstX++, yOfLowByte[lowByte]);
    }

    // Asked every few thousand readings while a whole file is plotted, after
    // they have been appended: false stops reading further lines, keeping the
    // points so far and the file at the next unread line.
    virtual bool keepPlotting(const PlotProgress& progress) {
        static_cast<void>(progress);
        return true;
    }

    // "Follow file": whether the open file is followed as it grows. A view
    // without the command never follows.
    virtual bool isFollowChecked() const { return false; }
    // Following has ended by itself (the data ended, or the file went): the
    // command is unchecked.
    virtual void uncheckFollow() {}

    // Chart1's fixed value axis.
    // Throws Failure "Axis Maximum Value must be >= Minimum" when value < minimum.
    virtual void setAxisMaximum(double value) = 0;
    // Throws Failure "Axis Minimum Value must be <= Maximum" when value > maximum.
    virtual void setAxisMinimum(double value) = 0;
};

}  // namespace measurement
