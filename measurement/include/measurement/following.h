// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "measurement/main_view.h"
#include "measurement/measurement_state.h"

namespace measurement {

// Following a data file that is still being written, while "Follow file" is
// checked. Only whole lines are read: a last line without its terminator waits
// for it. A Ctrl-Z at a line's start ends the data and following ("Follow
// file" unchecked). A file that shrinks below what was read, whose name
// comes to name another file or none, or whose bytes already read are
// rewritten (a program that saves its whole file each time), stops following with Failure "The
// followed file was truncated or replaced; following stopped"; what was
// plotted stays and the file stays open.

// Playback's read: the next line into LineText, and true, when playing on; false
// while following and no whole line has arrived (the tick waits). Without
// following, or once it has ended, reads the line as the reader does.
// Throws what the reader throws, and the truncation Failure.
bool readPlayedLine(MeasurementState& state, MainView& view);

// Whether following acts on the file's changes: a file is open and both
// "Follow file" and "don't simulate" are checked. A window watches the open
// file for changes while this holds, and only then.
bool followingActs(const MeasurementState& state, const MainView& view);

// The followed file has changed: while following acts, plots every whole line
// that has arrived, each as plotting the rest plots it. A line that fails does
// not stop the lines after it; the first failure is thrown once they are
// plotted. Does nothing otherwise.
void FollowedFileChanged(MeasurementState& state, MainView& view);

// The followed file's writer has closed it for good: with a file open and
// both "Follow file" and "don't simulate" checked, plots every line left, the
// last one without its terminator too (as a Load of the file would), each as
// FollowedFileChanged plots it, and ends following as a Ctrl-Z does. Does
// nothing otherwise.
void FollowedFileEnded(MeasurementState& state, MainView& view);

}  // namespace measurement
