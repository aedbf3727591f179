// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart_mouse.h"

#include <cmath>

namespace chart {

namespace {

// Runs one drag at a time from press to release, and turns pixels into fractions of the plot area,
// which the limits convert to axis values. The press records the button, area and start; left
// moves only update the rubber band, right moves change the scales at once, and a left release
// zooms or restores. The wheel uses none of this state.
constexpr int zoomMinimumPixels = 16;
constexpr double degreesPerNotch = 15;

double fractionAcross(const QRect& plotArea, int x) { return double(x - plotArea.left()) / plotArea.width(); }

// Pixel rows grow downwards, so the count starts from the bottom edge to grow with the value.
double fractionUp(const QRect& plotArea, int y) { return double(plotArea.bottom() - y) / plotArea.height(); }

// A left drag from `start` to `end` zooms; any other restores.
bool zooms(QPoint start, QPoint end) {
    return end.x() - start.x() > zoomMinimumPixels && end.y() - start.y() > zoomMinimumPixels;
}

}  // namespace

ChartMouse::ChartMouse(QWidget* chart, ChartScales& scales)
    : scales_(scales), band_(new QRubberBand(QRubberBand::Rectangle, chart)) {}

void ChartMouse::press(const QMouseEvent& event, const QRect& plotArea) {
    const QPoint at = event.position().toPoint();
    const bool gesture = event.button() == Qt::LeftButton || event.button() == Qt::RightButton;
    // A second button can't take over a running gesture, and an empty area would make the
    // fractions divide by zero.
    if (button_ != Qt::NoButton || !gesture || !plotArea.contains(at) || plotArea.isEmpty())
        return;
    button_ = event.button();
    // Kept for the whole gesture, so a redraw with another layout doesn't shift its fractions.
    plotArea_ = plotArea;
    start_ = last_ = at;
}

bool ChartMouse::move(const QMouseEvent& event) {
    const QPoint at = event.position().toPoint();
    if (button_ == Qt::LeftButton) {
        // The rectangle shows only what releasing here would zoom into.
        if (zooms(start_, at)) {
            band_->setGeometry(QRect(start_, at));
            band_->show();
        } else {
            band_->hide();
        }
        return false;
    }
    if (button_ != Qt::RightButton || at == last_)
        return false;
    // The axes move against the mouse so that the curves follow it.
    const double across = fractionAcross(plotArea_, at.x()) - fractionAcross(plotArea_, last_.x());
    const double up = fractionUp(plotArea_, at.y()) - fractionUp(plotArea_, last_.y());
    const Limits bottom = scales_.bottom();
    const Limits value = scales_.value();
    // On linear limits 0 to 100, a move right by a tenth of the width gives -10 to 90.
    if (!scales_.fix({bottom.at(-across), bottom.at(1 - across)}, {value.at(-up), value.at(1 - up)}))
        return false;
    // Advanced only after a successful fix, so the next move is measured from the last position
    // applied.
    last_ = at;
    return true;
}

bool ChartMouse::release(const QMouseEvent& event) {
    if (event.button() != button_)
        return false;
    button_ = Qt::NoButton;
    band_->hide();
    const QPoint at = event.position().toPoint();
    // A plain click changes nothing, and a right drag has already been applied by move().
    if (event.button() != Qt::LeftButton || at == start_)
        return false;
    if (zooms(start_, at)) {
        const Limits bottom = scales_.bottom();
        const Limits value = scales_.value();
        // The end point lies lower on the screen, so its Y gives the minimum and the start's the
        // maximum.
        return scales_.fix(
            {bottom.at(fractionAcross(plotArea_, start_.x())), bottom.at(fractionAcross(plotArea_, at.x()))},
            {value.at(fractionUp(plotArea_, at.y())), value.at(fractionUp(plotArea_, start_.y()))});
    }
    scales_.restore();
    return true;
}

bool ChartMouse::wheel(QWheelEvent& event, const QRect& plotArea) {
    const QPoint at = event.position().toPoint();
    // Qt gives the angle in eighths of a degree: 120 / 8 / 15 is one notch. Finer wheels give
    // fractions.
    const double notches = event.angleDelta().y() / 8.0 / degreesPerNotch;
    if (notches == 0 || plotArea.isEmpty() || !plotArea.contains(at)) {
        event.ignore();
        return false;
    }
    event.accept();
    // Notches multiply: two give the step squared, and negative ones divide by it, zooming out.
    const double factor = std::pow(zoomInStep, notches);
    if (event.modifiers() & Qt::ControlModifier)
        return scales_.zoom(ChartScales::Axis::value, fractionUp(plotArea, at.y()), factor);
    return scales_.zoom(ChartScales::Axis::bottom, fractionAcross(plotArea, at.x()), factor);
}

}  // namespace chart
