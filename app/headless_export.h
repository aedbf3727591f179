// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "command_line.h"

// Runs the command line's --export, --export-csv or --alarms without a window: loads
// all of its FILE as "Load" with "don't simulate" checked does, into the
// model of what is plotted, and writes it (see OutputFile for "-", pipes and
// devices): a CSV straight from the model, needing no widget and no more than
// a QCoreApplication; an image through two charts built over it as the
// window's are, for which a QApplication must exist (on any platform). Returns the exit
// code: 0 when written, 1 after printing "membaca: <the error report's text>"
// to standard error, with nothing written to a file it can replace; 2 after
// printing usageErrorText() when --cursors, --from or --to name a sample
// outside those of FILE. --alarms prints the excursions of FILE's degrees
// as CSV on standard output (see writeAlarmsCsv()), as a CSV export is
// made, and returns 3 when there are any.
int runHeadlessExport(const CommandLine& line);
