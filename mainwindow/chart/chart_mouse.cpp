// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow/chart/chart_mouse.h"

#include <cmath>

namespace chart {

namespace {
// Both sides of a left drag must exceed this: 17 pixels right and down zoom, 16 restore the axes.
constexpr int zoomMinimumPixels = 16;
}  // namespace

ChartMouse::ChartMouse(QWidget* chart, ChartScales& scales)
    : scales_(scales), band_(new QRubberBand(QRubberBand::Rectangle, chart)) {}

double ChartMouse::fractionAcross(int x) const { return double(x - plotArea_.left()) / plotArea_.width(); }

// Counted from the bottom up because pixel rows grow downwards. QRect::bottom() is the last row
// inside, so in an area 100 pixels high the bottom row gives 0 and the top row 0.99.
double ChartMouse::fractionUp(int y) const { return double(plotArea_.bottom() - y) / plotArea_.height(); }

bool ChartMouse::fix(Limits bottom, Limits value) {
    // Checked before anything is stored, so limits that overflowed leave the scales as they were.
    for (double limit : {bottom.minimum, bottom.maximum, value.minimum, value.maximum})
        if (!std::isfinite(limit))
            return false;
    scales_.fix(bottom, value);
    return true;
}

void ChartMouse::press(const QMouseEvent& event, const QRect& plotArea) {
    const QPoint at = event.position().toPoint();
    const bool gesture = event.button() == Qt::LeftButton || event.button() == Qt::RightButton;
    // One gesture at a time: a second button is ignored until the first is released. The area must
    // not be empty, as its width and height become divisors.
    if (button_ != Qt::NoButton || !gesture || !plotArea.contains(at) || plotArea.isEmpty())
        return;
    button_ = event.button();
    plotArea_ = plotArea;
    start_ = last_ = at;
}

bool ChartMouse::move(const QMouseEvent& event) {
    const QPoint at = event.position().toPoint();
    if (button_ == Qt::LeftButton) {
        band_->setGeometry(QRect(start_, at).normalized());
        band_->show();
        return false;
    }
    if (button_ != Qt::RightButton || at == last_)
        return false;
    // The axes move against the mouse so that the curves follow it.
    const double across = fractionAcross(at.x()) - fractionAcross(last_.x());
    const double up = fractionUp(at.y()) - fractionUp(last_.y());
    const Limits bottom = scales_.bottom();
    const Limits value = scales_.value();
    // On a bottom axis of 0 to 10, a drag right by a tenth of the width gives -1 to 9.
    if (!fix({bottom.at(-across), bottom.at(1 - across)}, {value.at(-up), value.at(1 - up)}))
        return false;
    // Moved on only after an accepted step, so the next step is measured from where the axes
    // really are.
    last_ = at;
    return true;
}

bool ChartMouse::release(const QMouseEvent& event) {
    if (event.button() != button_)
        return false;
    button_ = Qt::NoButton;
    band_->hide();
    const QPoint at = event.position().toPoint();
    if (event.button() != Qt::LeftButton || at == start_)
        return false;
    if (at.x() - start_.x() > zoomMinimumPixels && at.y() - start_.y() > zoomMinimumPixels) {
        const Limits bottom = scales_.bottom();
        const Limits value = scales_.value();
        // The drag ran down, so its end gives the value minimum and its start the maximum.
        return fix({bottom.at(fractionAcross(start_.x())), bottom.at(fractionAcross(at.x()))},
                   {value.at(fractionUp(at.y())), value.at(fractionUp(start_.y()))});
    }
    scales_.restore();
    return true;
}

}  // namespace chart
