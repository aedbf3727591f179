// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace model {

// What the Y of a range of points amount to. The deviation is the population
// standard deviation, the root of the mean of (y - mean)^2: the points are all
// there is, not a sample of more, so a single point deviates by 0. Without
// points the count is 0 and the rest NaN. Where a Y is infinite, the mean is
// that infinity (NaN where both occur) and the deviation NaN.
struct YStatistics {
    std::size_t count = 0;
    double lowest = std::numeric_limits<double>::quiet_NaN();
    double highest = std::numeric_limits<double>::quiet_NaN();
    double mean = std::numeric_limits<double>::quiet_NaN();
    double deviation = std::numeric_limits<double>::quiet_NaN();
};

// Halfway from `lowest` to `highest` (finite), without overflow.
inline double middleOf(double lowest, double highest) { return lowest / 2 + highest / 2; }

// The summary a point store keeps of each block of points. The mean is kept
// as its distance from the middle of the block's values, which, for values
// close together far from 0, is finer than the mean's own rounding.
struct YSummary {
    double lowest;
    double highest;
    double meanFromMiddle;  // mean - middleOf(lowest, highest)
    double deviation;       // as YStatistics'
};

// Means and variances merged pairwise (Chan et al.), as distances from a
// reference value scaled by a power of two, so that for values within 2
// (scaled) of the reference neither a square nor a difference overflows.
struct ScaledMoments {
    double count = 0;
    double mean = 0;
    double variance = 0;

    // `summary` of `count` finite values.
    static ScaledMoments of(const YSummary& summary, double count, double reference, double scale);
    static ScaledMoments merged(const ScaledMoments& a, const ScaledMoments& b);
};

// The power of two that scales distances of up to `largest` (finite) to at
// most 2.
double scaleFor(double largest);

// The summary of y(i) for i in [begin, end), begin < end. For the few values
// of a block: the mean and variance come from one pass of sums of the
// values' distances from the first one, which loses at most about
// (end - begin) rounding errors of the variance; values so far apart or so
// close together that the squares of their distances would overflow or lose
// digits are summed again, scaled around their middle.
template <class Y>
YSummary summariseY(const Y& y, std::size_t begin, std::size_t end) {
    const double first = y(begin);
    double lowest = first;
    double highest = first;
    double sum = 0;
    double squares = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const double value = y(i);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        const double distance = value - first;
        sum += distance;
        squares += distance * distance;
    }
    if (!std::isfinite(lowest) || !std::isfinite(highest))
        return {lowest, highest, 0, std::numeric_limits<double>::quiet_NaN()};
    const double count = double(end - begin);
    const double middle = middleOf(lowest, highest);
    const double halfSpread = highest / 2 - lowest / 2;
    if (halfSpread == 0 || (halfSpread >= 0x1p-450 && halfSpread <= 0x1p450)) {
        const double shift = sum / count;
        return {lowest, highest, (first - middle) + shift,
                std::sqrt(std::max(0.0, squares / count - shift * shift))};
    }
    const double scale = scaleFor(halfSpread);
    sum = 0;
    squares = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const double distance = (y(i) - middle) * scale;
        sum += distance;
        squares += distance * distance;
    }
    const double shift = sum / count;
    return {lowest, highest, shift / scale,
            std::sqrt(std::max(0.0, squares / count - shift * shift)) / scale};
}

}  // namespace model
