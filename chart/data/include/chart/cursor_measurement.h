// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include "chart/point_store.h"
#include "chart/y_statistics.h"

namespace chart {

// One curve as two cursors see it.
struct CurveBetweenCursors {
    std::optional<double> atA;  // the Y of the curve's last point at X = a, if any
    std::optional<double> atB;
    YStatistics between;  // of the points with X from a to b, both included
};

// What the cursors at samples `a` and `b` measure on the voltage and the
// degree curves. `a` may lie after `b`: the statistics take the points
// between them either way.
struct CursorMeasurement {
    double a = 0;
    double b = 0;
    CurveBetweenCursors volts;
    CurveBetweenCursors degrees;
};

// Logarithmic time in the points, from the stores' block summaries (as exact
// as PointStore::yStatistics()). A NaN cursor measures nothing.
CursorMeasurement measureBetween(const PointStore& volts, const PointStore& degrees, double a, double b);

// The samples of both curves (they share the sample axis), for placing a
// cursor: the X nearest to `x` (of two equally near the higher), the next X
// above `x` and the last below it; nothing where there is none.
std::optional<double> nearestSample(const PointStore& volts, const PointStore& degrees, double x);
std::optional<double> sampleAfter(const PointStore& volts, const PointStore& degrees, double x);
std::optional<double> sampleBefore(const PointStore& volts, const PointStore& degrees, double x);

}  // namespace chart
