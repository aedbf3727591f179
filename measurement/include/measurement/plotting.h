// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "measurement/byte_source.h"
#include "measurement/chunk_pipeline.h"
#include "measurement/measurement_state.h"
#include "measurement/plot_view.h"

namespace measurement {

// Plot the line: converts LineText to a reading, adds 1 to SampleX and appends
// the reading's voltage to Series1 and its degrees to Series2. The text is
// converted first, so a bad line leaves SampleX and both curves alone; degrees
// that overflow leave the voltage's point alone on Series1.
// Throws Failure for a bad line and "Floating point overflow" as voltage()
// and degrees() do.
void plotLine(MeasurementState& state, PlotView& view);

// Plot the rest: while DataFile is not at its end, reads a line into LineText
// and plots it, with the same points, SampleX, LineText, failure and position
// in the file as that loop; but in bulk, `plan` deciding how the lines are
// converted. Points reach the view in file order, in batches of consecutive
// X summarised by the view's summariser(); the view is asked between batches
// whether to go on, and when it says no, the file stays at the first line not
// plotted. However plotting ends, the points before stay (a view that runs
// out of memory takes back the batch it was given).
void plotRest(MeasurementState& state, PlotView& view, ChunkPlan plan);

// The same, with DataFile's lines read from `bytes`, which must be its file()
// or the part of it that whole lines take (FollowedFile::wholeLines()): the
// data then ends where they do.
void plotRest(MeasurementState& state, PlotView& view, ChunkPlan plan, const ByteSource& bytes);

}  // namespace measurement
