// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/chart_scales.h"

#include <cmath>

#include "membaca/failure.h"

namespace chart {

// Turns zooms and pans into fixed limits: zoom() and pan() work out new limits for one axis, and
// fixAxis() hands them with the other axis's current ones to fix(), which checks and stores both.
ChartScales::ChartScales(Limits value) : value_(value) {}

void ChartScales::setValueMaximum(double maximum) {
    if (maximum < value_.minimum)
        throw membaca::Failure("Axis Maximum Value must be >= Minimum");
    value_.maximum = maximum;
}

void ChartScales::setValueMinimum(double minimum) {
    if (minimum > value_.maximum)
        throw membaca::Failure("Axis Minimum Value must be <= Maximum");
    value_.minimum = minimum;
}

bool ChartScales::fix(Limits bottom, Limits value) {
    for (double limit : {bottom.minimum, bottom.maximum, value.minimum, value.maximum})
        if (!std::isfinite(limit))
            return false;
    // Saved by the first fix only; saving again on a later zoom would make restore() return to
    // zoomed limits.
    if (!valueBeforeFix_)
        valueBeforeFix_ = value_;
    fixedBottom_ = bottom;
    value_ = value;
    return true;
}

bool ChartScales::zoom(Axis axis, double fraction, double factor) {
    const Limits limits = limitsOf(axis);
    // On 0..10 with fraction 0.5 and factor 0.8, the limits at 0.1 and 0.9 of the span: 1..9, with
    // 5 staying put.
    const Limits zoomed{limits.at(fraction * (1 - factor)), limits.at(fraction + (1 - fraction) * factor)};
    // Zoomed in as far as the doubles go, the limits would meet and stay.
    return zoomed.minimum < zoomed.maximum && fixAxis(axis, zoomed);
}

bool ChartScales::pan(Axis axis, double fraction) {
    const Limits limits = limitsOf(axis);
    const Limits moved{limits.at(fraction), limits.at(1 + fraction)};
    return moved != limits && fixAxis(axis, moved);
}

bool ChartScales::fixAxis(Axis axis, Limits limits) {
    // Even a value zoom pins the bottom axis, which then stops following new points.
    return axis == Axis::bottom ? fix(limits, value()) : fix(bottom(), limits);
}

void ChartScales::restore() {
    // Set and cleared together with fixedBottom_, so one test covers both.
    if (!valueBeforeFix_)
        return;
    value_ = *valueBeforeFix_;
    valueBeforeFix_.reset();
    fixedBottom_.reset();
}

}  // namespace chart
