// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QKeyEvent>

#include "chart/chart_scales.h"

namespace chart {

// The charts' keys, for a focused chart: + (or =) and - zoom the bottom axis
// in and out around its middle, with Ctrl the value axis; the arrow keys pan
// by a tenth of the span, left and right the bottom axis, up and down the
// value axis; Home and Escape restore the scales. Zoom and pan fix the scales
// as the mouse's gestures do.
class ChartKeys {
public:
    explicit ChartKeys(ChartScales& scales) : scales_(scales) {}

    // Accepts the event for these keys and ignores it (for the parent) for
    // any other, and for a restore with nothing to restore. Returns whether
    // the scales changed.
    bool press(QKeyEvent& event);

private:
    ChartScales& scales_;
};

}  // namespace chart
