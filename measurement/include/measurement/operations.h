// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "measurement/main_view.h"
#include "measurement/measurement_state.h"

namespace measurement {

// The window's events. Each may throw Failure; effects made before the failing
// step stay.

// The window is being created: timer stopped, first tab, data pages disabled.
void FormCreate(MeasurementState& state, MainView& view);

// "Load": opens the chosen file (closing any open one once the new one has
// opened), shows and converts its header, plots every reading when "don't
// simulate" is checked, sets Chart1's value axis and enables the data pages.
// Throws Failure "Out of memory" when memory runs out, keeping what was plotted.
void Button1Click(MeasurementState& state, MainView& view);

// "Load" of a file the program was given rather than one chosen in the
// dialog (a file named at start, dropped on the window, or a recording's
// file): everything "Load" does after the choice, with `name` chosen.
void LoadFile(MeasurementState& state, MainView& view, const std::string& name);

// "Reload": with a file open, loads it again from its start as "Load" would
// with it chosen: playback stopped as "Stop" does, both curves cleared as
// "Reset" does, the numbering restarted as at start (the first reading is
// sample 0), then the file loaded. With no file open
// it does nothing; a file that cannot be opened again changes nothing.
void ReloadClick(MeasurementState& state, MainView& view);

// A recording from a device has started: as "Reload" starts, playback
// stopped as "Stop" does, both curves cleared and the file closed as "Reset"
// does and the numbering restarted as at start (its first reading is sample
// 0); and the data pages enabled at once, so that the recording's commands
// are at hand before its file can be loaded.
void RecordingStarted(MeasurementState& state, MainView& view);

// "Simulasi": opens "datsim.txt" from the current directory when no file is
// open, starts the timer and disables "Reset".
void Button2Click(MeasurementState& state, MainView& view);

// One playback tick: reads and plots one line; at the end of the file stops
// the timer and closes the file before plotting that last line. While "Follow
// file" is checked the end of the file is not the end of the data: a tick
// there waits (following.h).
void Timer1Timer(MeasurementState& state, MainView& view);

// "Stop": stops the timer and enables "Reset".
void Button3Click(MeasurementState& state, MainView& view);

// "Reset": clears both curves, restarts the numbering and closes the file.
void Button4Click(MeasurementState& state, MainView& view);

// "don't simulate" toggled: checked stops the timer and disables the playback
// buttons, unchecked enables them.
void CheckBox1Click(MeasurementState& state, MainView& view);

// The window is closing: closes an open file and ends the application.
void FormClose(MeasurementState& state, MainView& view);

}  // namespace measurement
