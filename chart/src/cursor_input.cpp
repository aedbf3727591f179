// SPDX-License-Identifier: GPL-3.0-or-later

#include "cursor_input.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>

#include "chart/measurement_chart.h"
#include "cursor_layer.h"

namespace chart {

namespace {
// Turns mouse and key events into changes of the chart's cursors. press() asks the layer which
// line lies under the mouse and keeps that cursor in dragged_; while it is set, move() and
// release() claim the events, and the release ends the drag. key() works without that state.
constexpr double pageStep = 0.1;
}  // namespace

bool CursorInput::press(QMouseEvent& event) {
    // A further press during a drag is left alone and doesn't change which cursor is held.
    if (dragged_ || event.button() != Qt::LeftButton)
        return false;
    dragged_ = layer_.lineAt(event.position().toPoint());
    if (dragged_)
        event.accept();
    return dragged_.has_value();
}

bool CursorInput::move(QMouseEvent& event) {
    if (!dragged_)
        return false;
    // Held at the plot area's edges when the mouse leaves it.
    const QRect area = chart_.axisRect()->rect();
    const int column = std::clamp(event.position().toPoint().x(), area.left(), area.right());
    cursors_.set(*dragged_, chart_.xAxis->pixelToCoord(column));
    event.accept();
    return true;
}

bool CursorInput::release(QMouseEvent& event) {
    // Another button's release during a drag is claimed too, but the drag goes on.
    if (!dragged_ || event.button() != Qt::LeftButton)
        return dragged_.has_value();
    // The final position must be applied before the reset, since move() does nothing once no
    // cursor is held.
    move(event);
    dragged_.reset();
    return true;
}

bool CursorInput::key(QKeyEvent& event) {
    if (event.matches(QKeySequence::Copy)) {
        if (!cursors_.anySet())
            return false;
        QApplication::clipboard()->setText(chart_.measurementText());
    } else if (event.key() == Qt::Key_Delete && event.modifiers() == Qt::NoModifier) {
        if (!cursors_.anySet())
            return false;
        cursors_.clear();
    } else if (event.modifiers() == Qt::ShiftModifier && cursors_.anySet()) {
        const Limits view = chart_.visibleXRange();
        switch (event.key()) {
        case Qt::Key_Left:
            cursors_.step(false);
            break;
        case Qt::Key_Right:
            cursors_.step(true);
            break;
        case Qt::Key_PageUp:
            // With a view from 200 to 700 this moves by -50.
            cursors_.moveBy(-pageStep * (view.maximum - view.minimum));
            break;
        case Qt::Key_PageDown:
            cursors_.moveBy(pageStep * (view.maximum - view.minimum));
            break;
        default:
            // Returns before accept(), leaving other Shift keys to the caller.
            return false;
        }
    } else {
        return false;
    }
    event.accept();
    return true;
}

}  // namespace chart
