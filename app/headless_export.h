// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "command_line.h"

// Runs the command line's --export or --export-csv without a window (the
// application exists, on any platform): loads all of its FILE as "Load" with
// "don't simulate" checked does, into two charts built as the window's, and
// writes them (see OutputFile for "-", pipes and devices). Returns the exit
// code: 0 when written, 1 after printing "membaca: <the error report's text>"
// to standard error, with nothing written to a file it can replace; 2 after
// printing usageErrorText() when --cursors, --from or --to name a sample
// outside those of FILE.
int runHeadlessExport(const CommandLine& line);
