// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/label_values.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace chart {

namespace {

// A step as mantissa x 10^exponent, so that labels come out as the doubles
// nearest their decimals (3 x 0.1 gives 0.3, not 0.30000000000000004). Where
// the doubles lie further apart than the finest step, their spacing is a
// step too, written as that mantissa x 10^0.
struct Step {
    double mantissa;
    int exponent;

    double times(double index) const {
        const double scale = std::pow(10.0, std::abs(exponent));
        return exponent >= 0 ? index * mantissa * scale : index * mantissa / scale;
    }
    double size() const { return times(1); }
};

constexpr Step finest{1, -3};  // the finest the labels write

// 1, 2, 5, 10, 20, ...; after the doubles' spacing, the first of those above it.
Step next(Step step) {
    if (step.mantissa == 1)
        return {2, step.exponent};
    if (step.mantissa == 2)
        return {5, step.exponent};
    if (step.mantissa == 5)
        return {1, step.exponent + 1};
    Step above{1, static_cast<int>(std::floor(std::log10(step.mantissa)))};
    while (above.size() <= step.mantissa)
        above = next(above);
    return above;
}

// The distance from `magnitude` to the next double away from zero (below it
// for the largest double): no two doubles within `magnitude` lie closer.
double spacingAt(double magnitude) {
    const double above = std::nextafter(magnitude, std::numeric_limits<double>::infinity());
    return std::isfinite(above) ? above - magnitude : magnitude - std::nextafter(magnitude, 0.0);
}

// Indexes of the first and last multiple of the step within the limits; the
// tolerance keeps limits such as 0.3 = 3 x 0.1 from being lost to rounding.
struct MultipleIndexes {
    double first;
    double last;
};

MultipleIndexes indexesWithin(double minimum, double maximum, Step step) {
    constexpr double tolerance = 1e-9;
    return {std::ceil(minimum / step.size() - tolerance), std::floor(maximum / step.size() + tolerance)};
}

}  // namespace

std::vector<double> labelValues(double minimum, double maximum, double pixels,
                                const std::function<double(double)>& extent, double gap, LabelSteps steps) {
    if (!(maximum > minimum))
        return {minimum};

    const double range = maximum - minimum;  // infinite beyond the largest double
    // Where the doubles lie further apart than the finest step, only whole
    // multiples of their spacing are labels that land on the values they write.
    const double spacing = spacingAt(std::max(std::abs(minimum), std::abs(maximum)));
    const bool coarse = spacing > finest.size();
    const auto usable = [&](Step step) { return !coarse || std::fmod(step.size(), spacing) == 0; };

    Step step = steps == LabelSteps::fromFinest
                    ? finest
                    : Step{1, static_cast<int>(std::clamp(std::floor(std::log10(range)), -3.0, 0.0))};
    if (coarse && spacing >= step.size())
        step = {spacing, 0};
    while (!usable(step))
        step = next(step);

    const auto fits = [&](Step candidate) {
        const auto [first, last] = indexesWithin(minimum, maximum, candidate);
        if (last <= first)
            return true;
        // The widest labels sit at the ends: most digits before the point,
        // and the neighbours of the ends show the step's decimals.
        double widest = 0;
        for (double index : {first, std::min(first + 1, last), std::max(last - 1, first), last})
            widest = std::max(widest, extent(candidate.times(index)));
        const double stepsAcross = maximum / candidate.size() - minimum / candidate.size();
        return pixels / stepsAcross >= std::max(widest + gap, 1.0);
    };
    // Up to the first step at least as long as the range: it labels at most two values.
    while (!fits(step) && step.size() < range) {
        do
            step = next(step);
        while (!usable(step) && step.size() < range);
    }

    // The steps, no finer than about the doubles' spacing, keep the indexes
    // whole doubles; rounding can still make neighbours meet, and only the
    // first is kept.
    std::vector<double> values;
    const auto [first, last] = indexesWithin(minimum, maximum, step);
    const auto count = last >= first ? static_cast<std::int64_t>(last - first) + 1 : 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double value = std::clamp(step.times(first + double(i)), minimum, maximum);
        if (values.empty() || value > values.back())
            values.push_back(value);
    }
    return values;
}

}  // namespace chart
