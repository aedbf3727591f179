// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/plot_batch.h"

namespace measurement {

void PlotBatch::flush() {
    if (lowBytes_.empty())
        return;
    view_.appendTabulatedPoints(MainView::Series::Series1, firstX_, table_.volts(), lowBytes_);
    view_.appendTabulatedPoints(MainView::Series::Series2, firstX_, table_.degrees(), lowBytes_);
    // Clearing keeps the vector's capacity for the next batch, and the emptiness makes the next
    // add() set firstX_ anew.
    lowBytes_.clear();
}

}  // namespace measurement
