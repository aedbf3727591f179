// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMouseEvent>
#include <QRect>
#include <QRubberBand>
#include <QWheelEvent>

#include "chart/chart_scales.h"

namespace chart {

// The charts' mouse gestures, from a press inside the plot area: a left drag
// of more than 16 pixels both down and to the right zooms into the dragged
// rectangle, shown while the mouse is where releasing would zoom; any other
// left drag restores the scales, and a right drag pans
// both axes with the mouse. The wheel over the plot area zooms the bottom
// axis around the mouse, with Ctrl the value axis. A gesture that would take
// a limit beyond the largest double leaves the scales as they are.
class ChartMouse {
public:
    ChartMouse(QWidget* chart, ChartScales& scales);

    // `plotArea`: the plot area in the chart's pixels, as last drawn.
    void press(const QMouseEvent& event, const QRect& plotArea);
    // Return whether the scales changed.
    bool move(const QMouseEvent& event);
    bool release(const QMouseEvent& event);
    // Accepts the event over the plot area, ignores it (for the parent)
    // elsewhere; returns whether the scales changed.
    bool wheel(QWheelEvent& event, const QRect& plotArea);

private:
    ChartScales& scales_;
    QRubberBand* band_;  // the zoom rectangle
    Qt::MouseButton button_ = Qt::NoButton;
    QRect plotArea_;
    QPoint start_;
    QPoint last_;
};

}  // namespace chart
