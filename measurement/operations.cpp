// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/operations.h"

#include <array>
#include <string_view>
#include <utility>

#include "measurement/conversion_table.h"
#include "measurement/conversions.h"
#include "measurement/numbers.h"
#include "measurement/plot_batch.h"

namespace measurement {

namespace {

using EditBox = MainView::EditBox;
using Control = MainView::Control;
using Series = MainView::Series;

const char* const defaultFileName = "datsim.txt";

// Both lines are shown before either is converted, and the values come from
// the boxes, so what the user sees is what was converted.
void readHeader(MeasurementState& state, MainView& view) {
    state.DataFile.readLine(state.LineText);
    // Moved, as the next line is read into LineText at once: a header line of
    // hundreds of megabytes is then held once, not twice.
    view.setEditText(EditBox::Edit1, std::move(state.LineText));
    state.DataFile.readLine(state.LineText);
    view.setEditText(EditBox::Edit2, state.LineText);
    const char separator = view.decimalSeparator();
    state.LowestPoint = toReal(view.editText(EditBox::Edit1), separator);
    state.Range = toReal(view.editText(EditBox::Edit2), separator);
}

// Takes `file` as the data file and reads its header. A file whose header
// fails is dropped (and so closed) at once: nothing reads from it again.
void startDataFile(MeasurementState& state, MainView& view, SampleFile file) {
    state.DataFile = std::move(file);
    try {
        readHeader(state, view);
    } catch (...) {
        state.DataFile = SampleFile();
        throw;
    }
    state.FileOpen = true;
}

// The text is converted first, so a bad line leaves SampleX and both curves alone.
void plotLine(MeasurementState& state, MainView& view) {
    const std::int32_t reading = toInteger(state.LineText);
    const double volts = voltage(reading, state.Range, state.LowestPoint);
    state.SampleX += 1.0;
    view.appendPoint(Series::Series1, state.SampleX, volts);
    view.appendPoint(Series::Series2, state.SampleX, degrees(volts));
}

// Large enough that the per-append work of the window vanishes, small enough
// to stay in the cache.
constexpr std::size_t batchSize = 1 << 14;

// Lines taken from the reader at once.
constexpr std::size_t linesAtOnce = 1024;

// Plots line by line like plotLine, through the conversion table and in
// batches; what was plotted before a failure reaches the window all the same.
// The view may stop it between batches.
void plotRest(MeasurementState& state, MainView& view) {
    const ConversionTable table(state.Range, state.LowestPoint);
    PlotBatch batch(view, table);
    std::array<std::string_view, linesAtOnce> lines;
    std::size_t count = 0;
    std::size_t line = 0;
    std::size_t plotted = 0;
    try {
        while ((count = state.DataFile.nextLines(lines)) != 0) {
            for (line = 0; line < count; ++line) {
                const std::int32_t reading = toReading(lines[line]);
                if (table.overflows(reading)) [[unlikely]] {
                    batch.flush();
                    state.LineText.assign(lines[line]);
                    plotLine(state, view);  // throws, leaving what plotLine leaves
                }
                state.SampleX += 1.0;
                batch.add(state.SampleX, reading);
            }
            state.LineText.assign(lines[count - 1]);
            if (batch.size() >= batchSize) {
                plotted += batch.size();
                batch.flush();
                if (!view.keepPlotting({plotted, state.DataFile.bytesRead(), state.DataFile.fileBytes()}))
                    return;
            }
        }
    } catch (...) {
        if (line < count) {
            state.LineText.assign(lines[line]);
            state.DataFile.unreadAfter(lines[line]);
        }
        batch.flush();
        throw;
    }
    batch.flush();
}

void closeDataFile(MeasurementState& state) {
    state.DataFile.close();
    state.FileOpen = false;
}

void setPlaybackButtonsEnabled(MainView& view, bool enabled) {
    view.setEnabled(Control::Button2, enabled);
    view.setEnabled(Control::Button3, enabled);
    view.setEnabled(Control::Button4, enabled);
}

}  // namespace

void FormCreate(MeasurementState& state, MainView& view) {
    state.SampleX = -1.0;
    view.setTimerRunning(false);
    view.selectTab(0);
    view.setEnabled(Control::TabSheet2, false);
    view.setEnabled(Control::TabSheet3, false);
    state.FileOpen = false;
}

void Button1Click(MeasurementState& state, MainView& view) {
    const std::optional<std::string> name = view.chooseFile();
    if (!name)
        return;
    // Load always takes the chosen file; the open one is let go only once the
    // new one has opened, so a file that cannot be opened changes nothing.
    SampleFile chosen;
    chosen.open(*name);
    if (state.FileOpen) {
        if (view.isTimerRunning())
            Button3Click(state, view);
        closeDataFile(state);
    }
    startDataFile(state, view, std::move(chosen));
    if (view.isChecked())
        plotRest(state, view);
    view.setAxisMaximum(spanTop(state.LowestPoint, state.Range));
    view.setAxisMinimum(state.LowestPoint);
    view.setEnabled(Control::TabSheet2, true);
    view.setEnabled(Control::TabSheet3, true);
}

void Button2Click(MeasurementState& state, MainView& view) {
    if (!state.FileOpen) {
        SampleFile file;
        file.open(defaultFileName);
        startDataFile(state, view, std::move(file));
    }
    view.setTimerRunning(true);
    view.setEnabled(Control::Button4, false);
}

void Timer1Timer(MeasurementState& state, MainView& view) {
    state.DataFile.readLine(state.LineText);
    if (state.DataFile.atEnd()) {
        view.setTimerRunning(false);
        state.FileOpen = false;
        state.DataFile.close();
    }
    plotLine(state, view);
}

void Button3Click(MeasurementState&, MainView& view) {
    view.setTimerRunning(false);
    view.setEnabled(Control::Button4, true);
}

void Button4Click(MeasurementState& state, MainView& view) {
    // Both curves restart together; a degree curve kept across the restarted
    // numbering would run back and forth over its old points.
    view.clearPoints(Series::Series1);
    view.clearPoints(Series::Series2);
    state.SampleX = 0.0;
    if (state.FileOpen)
        closeDataFile(state);
}

void CheckBox1Click(MeasurementState&, MainView& view) {
    if (view.isChecked()) {
        view.setTimerRunning(false);
        setPlaybackButtonsEnabled(view, false);
    } else {
        setPlaybackButtonsEnabled(view, true);
    }
}

void FormClose(MeasurementState& state, MainView& view) {
    if (state.FileOpen) {
        state.DataFile.close();
        view.terminate();
    }
}

}  // namespace measurement
