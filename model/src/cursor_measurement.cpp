// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/cursor_measurement.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace model {

// Reads two curves, `volts` and `degrees`, at cursor positions and at the samples around them.
// Helpers for one curve turn an X into an index with the curve's bound searches and give nothing
// where no sample fits. The functions outside the unnamed namespace run them on both curves;
// pick() or widened() then joins the answers, so that an empty curve leaves the other's answer
// standing.
std::optional<double> yAt(const Curve& points, double x) {
    const std::size_t after = points.upperBound(x);
    if (after == 0 || points.x(after - 1) != x)
        return std::nullopt;
    return points.y(after - 1);
}

namespace {

CurveBetweenCursors measure(const Curve& points, double a, double b) {
    CurveBetweenCursors curve{yAt(points, a), yAt(points, b), {}};
    // NaN has no order, so std::min and std::max would give ends that depend on which cursor it
    // is; `between` then stays as it was initialised.
    if (std::isnan(a) || std::isnan(b))
        return curve;
    const std::size_t begin = points.lowerBound(std::min(a, b));
    // The cursors may come in either order, and samples right at them count: X 1, 2, 3, 4 with
    // cursors at 3 and 2 give indices 1 to 3, end excluded.
    const std::size_t end = std::max(begin, points.upperBound(std::max(a, b)));
    curve.between = points.yStatistics(begin, end);
    return curve;
}

// Of the two candidates, the one `better` prefers; either may be missing.
template <class Better>
std::optional<double> pick(std::optional<double> one, std::optional<double> other, Better better) {
    if (!one || !other)
        return one ? one : other;
    return better(*one, *other) ? one : other;
}

std::optional<double> nearestIn(const Curve& points, double x) {
    const std::size_t index = points.nearestIndex(x);
    return index == points.size() ? std::nullopt : std::optional(points.x(index));
}

std::optional<double> afterIn(const Curve& points, double x) {
    const std::size_t index = points.upperBound(x);
    return index == points.size() ? std::nullopt : std::optional(points.x(index));
}

std::optional<double> beforeIn(const Curve& points, double x) {
    const std::size_t index = points.lowerBound(x);
    return index == 0 ? std::nullopt : std::optional(points.x(index - 1));
}

}  // namespace

CursorMeasurement measureBetween(const Curve& volts, const Curve& degrees, double a, double b) {
    return {a, b, measure(volts, a, b), measure(degrees, a, b)};
}

std::optional<double> nearestSample(const Curve& volts, const Curve& degrees, double x) {
    return pick(nearestIn(volts, x), nearestIn(degrees, x), [x](double one, double other) {
        const double oneDistance = std::abs(one - x);
        const double otherDistance = std::abs(other - x);
        // On a tie the later sample wins: for x = 5 between samples at 4 and 6 the answer is 6,
        // whichever curve has it.
        return oneDistance < otherDistance || (oneDistance == otherDistance && one > other);
    });
}

std::optional<double> sampleAfter(const Curve& volts, const Curve& degrees, double x) {
    return pick(afterIn(volts, x), afterIn(degrees, x), std::less<>());
}

std::optional<double> sampleBefore(const Curve& volts, const Curve& degrees, double x) {
    return pick(beforeIn(volts, x), beforeIn(degrees, x), std::greater<>());
}

std::optional<Limits> samplesWithin(const Curve& volts, const Curve& degrees, std::optional<Limits> xRange) {
    std::optional<Limits> samples;
    for (const Curve* points : {&volts, &degrees}) {
        const IndexRange range = xRange ? points->indexRange(*xRange) : IndexRange{0, points->size()};
        if (range.begin == range.end)
            continue;
        // X ascends, so the first and last points of the range are its extremes; `end` is one past
        // the last.
        const Limits own{points->x(range.begin), points->x(range.end - 1)};
        samples = samples ? widened(*samples, own) : own;
    }
    return samples;
}

}  // namespace model
