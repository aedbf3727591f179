// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "measurement/measurement_state.h"
#include "measurement/plot_view.h"

namespace measurement {

// Loads the whole of `file` without a window, as the window does when, just
// created, "don't simulate" is checked and `file` chosen in "Load": runs
// FormCreate, CheckBox1Click and Button1Click on `state` through a view that
// keeps the boxes' texts and has no timer, pages, following or application to
// end. The header's values are read with `decimalSeparator`; the points and
// the value axis go to `plot`. Throws what those operations throw.
void loadWholeFile(MeasurementState& state, const std::string& file, char decimalSeparator, PlotView& plot);

}  // namespace measurement
