// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <string>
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

// A label of a sample axis told in time: the sample where it goes and its text.
struct TimeLabel {
    double sample;
    std::string text;
};

// The labels of a sample axis from `minimum` to `maximum` (finite) at `rate`
// samples a second (positive), `pixels` long, at round times: the multiples,
// within the limits, of the first step of 1, 2 and 5 ns, ..., 0.5 s, 1 s,
// 2 s, 5 s, 10 s, 15 s, 20 s, 30 s, 1 min, 2, 5, 10, 15, 20, 30 min, 1 h, 2,
// 3, 6, 12 h, 1 day and 1, 2 and 5 times ten days on, whose labels stand
// apart as labelValues() asks (`extent(text)`: a label's extent along the
// axis in pixels). One format serves the whole axis: below a minute at both
// ends, seconds with the step's decimals ("0 s", "0.25 s", "30 s"); below an
// hour with a step of whole minutes, minutes ("0 min", "15 min"); otherwise
// hours, minutes and seconds ("0:00:30", "1:30:00",
// "26:00:00", with the step's decimals after the seconds: "0:01:00.5").
// Negative times have a minus sign. `decimal` separates the decimals. Empty
// where the times reach 10^15 s, or the limits are equal: the axis keeps
// samples there.
std::vector<TimeLabel> timeLabels(double minimum, double maximum, double rate, double pixels,
                                  const std::function<double(const std::string&)>& extent, double gap,
                                  const std::string& decimal);

}  // namespace chart
