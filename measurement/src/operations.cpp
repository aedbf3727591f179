// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/operations.h"

#include <new>
#include <string>
#include <utility>

#include "measurement/conversions.h"
#include "measurement/failure.h"
#include "measurement/followed_file.h"
#include "measurement/following.h"
#include "measurement/numbers.h"
#include "measurement/plotting.h"

namespace measurement {

namespace {

using EditBox = MainView::EditBox;
using Control = MainView::Control;

const char* const defaultFileName = "datsim.txt";

// Made while memory lasts: a thrown copy shares its message and needs none.
const Failure outOfMemory{std::string(outOfMemoryMessage)};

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

// As far as the file's size at opening tells; it may have changed since.
std::uint64_t bytesLeft(const SampleFile& file) {
    return file.fileBytes() > file.bytesRead() ? file.fileBytes() - file.bytesRead() : 0;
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

// Load's steps once the chosen file has opened.
void loadOpened(MeasurementState& state, MainView& view, SampleFile chosen) {
    if (state.FileOpen) {
        if (view.isTimerRunning())
            Button3Click(state, view);
        closeDataFile(state);
    }
    startDataFile(state, view, std::move(chosen));
    if (view.isChecked()) {
        const ChunkPlan plan = chunkPlanFor(bytesLeft(state.DataFile));
        // A reading still being written is left to following.
        if (view.isFollowChecked())
            plotRest(state, view.plot(), plan, FollowedFile(state.DataFile).wholeLines());
        else
            plotRest(state, view.plot(), plan);
    }
    // So that following can tell the file rewritten from the file grown.
    state.DataFile.fingerprintRead();
    view.plot().setAxisMaximum(spanTop(state.LowestPoint, state.Range));
    view.plot().setAxisMinimum(state.LowestPoint);
    view.setEnabled(Control::TabSheet2, true);
    view.setEnabled(Control::TabSheet3, true);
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
    if (const std::optional<std::string> name = view.chooseFile())
        LoadFile(state, view, *name);
}

void LoadFile(MeasurementState& state, MainView& view, const std::string& name) {
    try {
        // Load always takes the chosen file; the open one is let go only once
        // the new one has opened, so a file that cannot be opened changes nothing.
        SampleFile chosen;
        chosen.open(name);
        loadOpened(state, view, std::move(chosen));
    } catch (const std::bad_alloc&) {
        throw outOfMemory;
    }
}

void ReloadClick(MeasurementState& state, MainView& view) {
    if (!state.FileOpen)
        return;
    try {
        SampleFile again;
        again.open(state.DataFile.name());
        if (view.isTimerRunning())
            Button3Click(state, view);
        Button4Click(state, view);
        // Numbered as a fresh start numbers it, so a reloaded file exports as
        // the same file loaded at start; "Reset" alone keeps its own numbering.
        state.SampleX = -1.0;
        loadOpened(state, view, std::move(again));
    } catch (const std::bad_alloc&) {
        throw outOfMemory;
    }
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
    if (!readPlayedLine(state, view))
        return;
    // A followed file has no end until its data ends.
    if (state.DataFile.atEnd() && !view.isFollowChecked()) {
        view.setTimerRunning(false);
        state.FileOpen = false;
        state.DataFile.close();
    }
    plotLine(state, view.plot());
}

void Button3Click(MeasurementState&, MainView& view) {
    view.setTimerRunning(false);
    view.setEnabled(Control::Button4, true);
}

void Button4Click(MeasurementState& state, MainView& view) {
    // Both curves restart together; a degree curve kept across the restarted
    // numbering would run back and forth over its old points.
    view.plot().clear();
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
