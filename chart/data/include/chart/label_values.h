// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <vector>

namespace chart {

// Where an axis' steps start.
enum class LabelSteps {
    fromOne,     // at 1, or for a range below 1 at its own power of ten
    fromFinest,  // at 0.001, the finest the labels write
};

// The values labelled on an axis from `minimum` to `maximum` (finite) that is
// `pixels` long: the multiples, within the limits, of the first step of 1, 2,
// 5, 10, 20, 50, ... at which neighbouring labels lie at least their extent
// along the axis plus `gap` apart (`extent(value)`: that label's extent in
// pixels; the gap: a tenth of the labels' height). From one, ranges below 1
// start the steps at their own power of ten instead (never below 0.001), so
// 0..5 is labelled by 1, 0..0.5 in tenths and 0..0.01 at 0 and 0.01; from the
// finest, 0.001, 0.002, 0.005, 0.01, ... come first, so that a zoomed axis
// shows two labels wherever two fit. Where the doubles near the limits lie
// further apart than 0.001, the steps are their spacing and those whole
// multiples of it, so that each label is a double of its own: 1e16..1e16 + 4
// is labelled by 2, and limits one double apart at both. Labels that rounding
// makes meet are given once. Equal limits give the one common value. Labels
// lie at least a pixel apart.
std::vector<double> labelValues(double minimum, double maximum, double pixels,
                                const std::function<double(double)>& extent, double gap, LabelSteps steps);

}  // namespace chart
