// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/y_statistics.h"

namespace model {

ScaledMoments ScaledMoments::of(const YSummary& summary, double count, double reference, double scale) {
    // Values close together far from 0 have their middle and the reference
    // close too: the difference is exact.
    const double mean = (middleOf(summary.lowest, summary.highest) - reference) + summary.meanFromMiddle;
    const double deviation = summary.deviation * scale;
    return {count, mean * scale, deviation * deviation};
}

ScaledMoments ScaledMoments::merged(const ScaledMoments& a, const ScaledMoments& b) {
    const double count = a.count + b.count;
    const double shareOfA = a.count / count;
    const double shareOfB = b.count / count;
    const double gap = b.mean - a.mean;
    // Every term is positive: nothing cancels.
    return {count, a.mean + gap * shareOfB,
            shareOfA * a.variance + shareOfB * b.variance + shareOfA * shareOfB * gap * gap};
}

double scaleFor(double largest) {
    // Distances far below 1 keep a normal scale: beside the largest, their
    // squares are lost either way.
    return std::ldexp(1.0, -std::clamp(std::ilogb(largest), -1000, 1000));
}

}  // namespace model
