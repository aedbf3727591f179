// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart_keys.h"

namespace chart {

namespace {
// Maps key presses to zoom, pan and restore calls on the shared ChartScales and hands their
// results back.
constexpr double panStep = 0.1;
}  // namespace

bool ChartKeys::press(QKeyEvent& event) {
    using Axis = ChartScales::Axis;
    const Axis zoomed = event.modifiers() & Qt::ControlModifier ? Axis::value : Axis::bottom;
    // Accepted first, so the early returns below consume the key even when the scales refuse the
    // change; only the breaks reach ignore().
    event.accept();
    switch (event.key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:  // + without Shift on many layouts
        return scales_.zoom(zoomed, 0.5, zoomInStep);
    case Qt::Key_Minus:
        // The reciprocal makes - undo +: the two factors multiply to 1, up to rounding.
        return scales_.zoom(zoomed, 0.5, 1 / zoomInStep);
    case Qt::Key_Left:
        return scales_.pan(Axis::bottom, -panStep);
    case Qt::Key_Right:
        return scales_.pan(Axis::bottom, panStep);
    case Qt::Key_Down:
        return scales_.pan(Axis::value, -panStep);
    case Qt::Key_Up:
        return scales_.pan(Axis::value, panStep);
    case Qt::Key_Home:
    case Qt::Key_Escape:
        if (!scales_.zoomedOrPanned())
            break;
        scales_.restore();
        return true;
    default:
        break;
    }
    event.ignore();
    return false;
}

}  // namespace chart
