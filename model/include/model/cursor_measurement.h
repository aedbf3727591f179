// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include "model/curve.h"
#include "model/y_statistics.h"

namespace model {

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
// as Curve::yStatistics()). A NaN cursor measures nothing.
CursorMeasurement measureBetween(const Curve& volts, const Curve& degrees, double a, double b);

// The samples of both curves (they share the sample axis), for placing a
// cursor: the X nearest to `x` (of two equally near the higher), the next X
// above `x` and the last below it; nothing where there is none.
std::optional<double> nearestSample(const Curve& volts, const Curve& degrees, double x);
std::optional<double> sampleAfter(const Curve& volts, const Curve& degrees, double x);
std::optional<double> sampleBefore(const Curve& volts, const Curve& degrees, double x);
// The X of the first and of the last point of either curve, of those whose X
// lies in `xRange` (both ends included) when given; nothing without points.
std::optional<Limits> samplesWithin(const Curve& volts, const Curve& degrees,
                                    std::optional<Limits> xRange = std::nullopt);

}  // namespace model
