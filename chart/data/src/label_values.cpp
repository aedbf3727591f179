// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/label_values.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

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

MultipleIndexes indexesWithin(double minimum, double maximum, double stepSize) {
    constexpr double tolerance = 1e-9;
    return {std::ceil(minimum / stepSize - tolerance), std::floor(maximum / stepSize + tolerance)};
}

// Whether the labels of the multiples `indexes`, `stepsAcross` steps over the
// pixels, stay `gap` apart. The widest labels sit at the ends: most digits
// before the point, and the neighbours of the ends show the step's decimals.
bool labelsFit(MultipleIndexes indexes, double stepsAcross, double pixels, double gap,
               const std::function<double(double index)>& widthAt) {
    const auto [first, last] = indexes;
    if (last <= first)
        return true;
    double widest = 0;
    for (double index : {first, std::min(first + 1, last), std::max(last - 1, first), last})
        widest = std::max(widest, widthAt(index));
    return pixels / stepsAcross >= std::max(widest + gap, 1.0);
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
        return labelsFit(indexesWithin(minimum, maximum, candidate.size()),
                         maximum / candidate.size() - minimum / candidate.size(), pixels, gap,
                         [&](double index) { return extent(candidate.times(index)); });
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
    const auto [first, last] = indexesWithin(minimum, maximum, step.size());
    const auto count = last >= first ? static_cast<std::int64_t>(last - first) + 1 : 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double value = std::clamp(step.times(first + double(i)), minimum, maximum);
        if (values.empty() || value > values.back())
            values.push_back(value);
    }
    return values;
}

namespace {

// A step of a time axis, exactly: `units` of 10^-decimals seconds.
struct TimeStep {
    std::int64_t units;
    int decimals;

    double seconds() const { return double(units) / std::pow(10.0, decimals); }
};

// The steps in order, from 1 ns to beyond 10^15 s.
const std::vector<TimeStep>& timeSteps() {
    static const std::vector<TimeStep> steps = [] {
        std::vector<TimeStep> made;
        for (int decimals = 9; decimals >= 1; --decimals)
            for (const std::int64_t mantissa : {1, 2, 5})
                made.push_back({mantissa, decimals});
        for (const std::int64_t seconds :
             {1, 2, 5, 10, 15, 20, 30, 60, 120, 300, 600, 900, 1200, 1800, 3600, 7200, 10800, 21600, 43200})
            made.push_back({seconds, 0});
        for (std::int64_t days = 1; days <= std::int64_t(1e11); days *= 10)
            for (const std::int64_t times : {1, 2, 5})
                made.push_back({days * times * 86400, 0});
        return made;
    }();
    return steps;
}

constexpr double lastTime = 1e15;  // seconds; the axis keeps samples from here on

enum class TimeFormat { seconds, minutes, clock };

// `units` of the step's size as text: whole seconds and the step's decimals.
std::string timeText(std::int64_t units, const TimeStep& step, TimeFormat format,
                     const std::string& decimal) {
    std::string text = units < 0 ? "-" : "";
    const std::uint64_t magnitude = units < 0 ? std::uint64_t(-(units + 1)) + 1 : std::uint64_t(units);
    const std::uint64_t total = magnitude * std::uint64_t(step.units);  // in 10^-decimals seconds
    std::uint64_t scale = 1;
    for (int i = 0; i < step.decimals; ++i)
        scale *= 10;
    const std::uint64_t seconds = total / scale;
    std::string fraction;
    if (step.decimals > 0) {
        fraction = std::to_string(total % scale);
        fraction.insert(0, std::size_t(step.decimals) - fraction.size(), '0');
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
        if (!fraction.empty())
            fraction.insert(0, decimal);
    }
    const auto twoDigits = [](std::uint64_t value) {
        return std::string(value < 10 ? "0" : "") + std::to_string(value);
    };
    switch (format) {
    case TimeFormat::seconds:
        text += std::to_string(seconds) + fraction + " s";
        break;
    case TimeFormat::minutes:
        text += std::to_string(seconds / 60) + " min";
        break;
    case TimeFormat::clock:
        text += std::to_string(seconds / 3600) + ':' + twoDigits(seconds / 60 % 60) + ':' +
                twoDigits(seconds % 60) + fraction;
        break;
    }
    return text == "-0 s" || text == "-0 min" ? text.substr(1) : text;
}

}  // namespace

std::vector<TimeLabel> timeLabels(double minimum, double maximum, double rate, double pixels,
                                  const std::function<double(const std::string&)>& extent, double gap,
                                  const std::string& decimal) {
    const double first = minimum / rate;
    const double last = maximum / rate;
    const double reach = std::max(std::abs(first), std::abs(last));
    if (!(last > first) || !(reach < lastTime) || !(pixels > 0))
        return {};
    const double span = last - first;
    const auto formatFor = [&](const TimeStep& step) {
        if (reach < 60 && step.seconds() < 60)
            return TimeFormat::seconds;
        if (reach < 3600 && step.decimals == 0 && step.units % 60 == 0)
            return TimeFormat::minutes;
        return TimeFormat::clock;
    };
    const auto fits = [&](const TimeStep& step) {
        const TimeFormat format = formatFor(step);
        return labelsFit(
            indexesWithin(first, last, step.seconds()), span / step.seconds(), pixels, gap,
            [&](double index) { return extent(timeText(std::int64_t(index), step, format, decimal)); });
    };
    const std::vector<TimeStep>& steps = timeSteps();
    std::size_t chosen = 0;
    // No finer than a label a pixel, nor than a double tells apart at the limits.
    while (chosen + 1 < steps.size() &&
           (span / steps[chosen].seconds() > pixels || steps[chosen].seconds() < 4 * spacingAt(reach)))
        ++chosen;
    while (chosen + 1 < steps.size() && !fits(steps[chosen]) && steps[chosen].seconds() < span)
        ++chosen;

    const TimeStep& step = steps[chosen];
    const TimeFormat format = formatFor(step);
    const auto [low, high] = indexesWithin(first, last, step.seconds());
    std::vector<TimeLabel> labels;
    for (double index = low; index <= high; ++index) {
        const double sample =
            std::clamp(double(std::int64_t(index) * step.units) / std::pow(10.0, step.decimals) * rate,
                       minimum, maximum);
        if (labels.empty() || sample > labels.back().sample)
            labels.push_back({sample, timeText(std::int64_t(index), step, format, decimal)});
    }
    return labels;
}

}  // namespace chart
