// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include <QKeyEvent>
#include <QMouseEvent>

#include "chart/chart_cursors.h"

namespace chart {

class CursorLayer;
class MeasurementChart;

// A chart's mouse and keys on the cursors. A left press on a cursor's line
// drags it, from sample to sample, until the release; such a drag neither
// zooms nor restores. For a focused chart, Shift+Left and Shift+Right move
// the last set cursor by one sample, Shift+PgUp and Shift+PgDn by a tenth of
// the view back and on; Delete clears the cursors and Ctrl+C copies the
// measurement (the box's rows, tab-separated) to the clipboard.
class CursorInput {
public:
    CursorInput(MeasurementChart& chart, ChartCursors& cursors, const CursorLayer& layer)
        : chart_(chart), cursors_(cursors), layer_(layer) {}

    // Each returns whether the event was the cursors' (and is then accepted).
    bool press(QMouseEvent& event);
    bool move(QMouseEvent& event);
    bool release(QMouseEvent& event);
    bool key(QKeyEvent& event);

private:
    MeasurementChart& chart_;
    ChartCursors& cursors_;
    const CursorLayer& layer_;
    std::optional<ChartCursors::Cursor> dragged_;
};

}  // namespace chart
