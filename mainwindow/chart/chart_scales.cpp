// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow/chart/chart_scales.h"

#include "measurement/failure.h"

namespace chart {

ChartScales::ChartScales(Limits value) : value_(value) {}

void ChartScales::setValueMaximum(double maximum) {
    if (maximum < value_.minimum)
        throw measurement::Failure("Axis Maximum Value must be >= Minimum");
    value_.maximum = maximum;
}

void ChartScales::setValueMinimum(double minimum) {
    if (minimum > value_.maximum)
        throw measurement::Failure("Axis Minimum Value must be <= Maximum");
    value_.minimum = minimum;
}

void ChartScales::fix(Limits bottom, Limits value) {
    // Only the first of several zooms saves the limits: from 0..100 to 20..40 and then 25..30, a
    // restore still gives 0..100.
    if (!valueBeforeFix_)
        valueBeforeFix_ = value_;
    fixedBottom_ = bottom;
    value_ = value;
}

void ChartScales::restore() {
    if (!valueBeforeFix_)
        return;
    value_ = *valueBeforeFix_;
    // Emptied along with the fixed bottom limits, so that the next zoom or pan saves the value
    // limits afresh.
    valueBeforeFix_.reset();
    fixedBottom_.reset();
}

}  // namespace chart
