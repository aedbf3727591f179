// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "chart/label_values.h"

namespace chart {

namespace {

// The labels of a value axis, 15 pixels high with a gap of 1.5.
struct Case {
    double minimum;
    double maximum;
    double pixels;
    LabelSteps steps;
    std::vector<double> expected;
};

// Compares without a tolerance: a literal such as 0.3 is the double nearest to it, and a label
// computed as 3 * 0.1, which is 0.30000000000000004, would fail. Hexadecimal limits tell
// neighbouring doubles apart in the message.
void expectLabels(const Case& c) {
    EXPECT_EQ(labelValues(
                  c.minimum, c.maximum, c.pixels, [](double) { return 15.0; }, 1.5, c.steps),
              c.expected)
        << std::hexfloat << c.minimum << ".." << c.maximum << std::defaultfloat << " on " << c.pixels;
}

constexpr LabelSteps fromOne = LabelSteps::fromOne;
constexpr LabelSteps fromFinest = LabelSteps::fromFinest;

// A step leaves pixels * step / span for each label. For -40..80 on 227 pixels a step of 5 leaves
// 9.5 and 10 leaves 18.9, so 10 is taken; on 120 pixels 10 leaves 10, so it is 20. For 0..12000 a
// step of 1000 leaves 15, just short, hence 2000.
TEST(LabelValues, StepIsTheFirstAtWhichLabelsFitWithATenthGap) {
    // Labels 15 pixels high need 16.5 pixels each.
    const Case cases[] = {
        {0, 5, 180, fromOne, {0, 1, 2, 3, 4, 5}},  // 0.5 would fit, but steps start at 1
        {2, 3.5, 180, fromOne, {2, 3}},
        {-40, 80, 227, fromOne, {-40, -30, -20, -10, 0, 10, 20, 30, 40, 50, 60, 70, 80}},
        {-40, 80, 120, fromOne, {-40, -20, 0, 20, 40, 60, 80}},
        {0, 0.5, 180, fromOne, {0, 0.1, 0.2, 0.3, 0.4, 0.5}},
        {0, 0.01, 180, fromOne, {0, 0.01}},
        {0, 12000, 180, fromOne, {0, 2000, 4000, 6000, 8000, 10000, 12000}},
        {2, 2, 180, fromOne, {2}},
    };
    for (const Case& c : cases)
        expectLabels(c);
}

constexpr double largest = std::numeric_limits<double>::max();
constexpr double tiniest = std::numeric_limits<double>::denorm_min();

// Both step towards a finite end, so below(-largest) and above(largest) return their argument and
// never infinity.
double below(double value) { return std::nextafter(value, -largest); }
double above(double value) { return std::nextafter(value, largest); }

TEST(LabelValues, NeighboursTheDoublesCannotTellApartAreNotLabelled) {
    // Labels 15 pixels high on 180 pixels: steps finer than the doubles'
    // spacing near the limits would label the same values again.
    const Case cases[] = {
        // 1 would fit, but the doubles there are 2 apart
        {1e16, 1e16 + 4, 180, fromOne, {1e16, 1e16 + 2, 1e16 + 4}},
        {-1e16 - 4, -1e16, 180, fromOne, {-1e16 - 4, -1e16 - 2, -1e16}},
        {1e15, 1e15 + 0.5, 180, fromOne, {1e15, 1e15 + 0.125, 1e15 + 0.25, 1e15 + 0.375, 1e15 + 0.5}},
        {1e16, above(1e16), 180, fromOne, {1e16, above(1e16)}},  // one double apart: the ends
        {below(largest), largest, 180, fromOne, {below(largest), largest}},
        {-largest, above(-largest), 180, fromOne, {-largest, above(-largest)}},
        {1.5, above(1.5), 180, fromOne, {1.5}},  // the one value written at 0.001
        {0, tiniest, 180, fromOne, {0}},
        {-tiniest, tiniest, 180, fromOne, {0}},
        {0.1, 0.3, 180, fromOne, {0.1, 0.2, 0.3}},
    };
    for (const Case& c : cases)
        expectLabels(c);
}

// Doubles spread over the whole exponent range, both signs, zero and the ends.
double anyDouble(std::mt19937_64& random) {
    switch (random() % 16) {
    case 0:
        return 0;
    case 1:
        return random() % 2 ? largest : -largest;
    case 2:
        return random() % 2 ? tiniest : -tiniest;
    default: {
        const double mantissa = std::uniform_real_distribution<double>(1, 2)(random);
        // An evenly drawn exponent spreads the values over the orders of magnitude; drawing the
        // doubles themselves evenly would give almost only huge ones.
        const int exponent = std::uniform_int_distribution<int>(-1074, 1023)(random);
        return (random() % 2 ? 1 : -1) * std::ldexp(mantissa, exponent);
    }
    }
}

// A second limit anywhere, or a few doubles to a few parts in 2^60 away.
double partner(double limit, std::mt19937_64& random) {
    switch (random() % 3) {
    case 0:
        return anyDouble(random);
    case 1: {
        double other = limit;
        // Steps up and down can cancel out; that, like zero steps, gives a pair of equal limits.
        for (auto steps = random() % 5; steps > 0; --steps)
            other = random() % 2 ? above(other) : below(other);
        return other;
    }
    default: {
        // A limit of 8 and a remainder of 1 give 12; the smallest distances round away and give
        // the limit itself. The unsigned remainder must become an int before the minus, or it
        // would wrap round to a huge exponent.
        const double other = limit + limit * std::ldexp(1.0, -int(random() % 60));
        // Doubling a limit beyond half of the largest double overflows to infinity.
        return std::isfinite(other) ? other : limit;
    }
    }
}

TEST(LabelValues, AnyFiniteLimitsGetRisingLabelsWithinThemAsManyAsTheAxisHolds) {
    // The fixed seed repeats the same raw draws in each run, so a failing pair comes up again.
    std::mt19937_64 random(20240611);
    for (int pair = 0; pair < 100'000; ++pair) {
        const double a = anyDouble(random);
        const double b = partner(a, random);
        const double minimum = std::min(a, b);
        const double maximum = std::max(a, b);
        const double pixels = double(random() % 2000);
        const double extent = double(1 + random() % 60);
        const double gap = double(random() % 4);
        const LabelSteps steps = random() % 2 ? fromOne : fromFinest;
        const std::vector<double> values = labelValues(
            minimum, maximum, pixels, [&](double) { return extent; }, gap, steps);

        // One more label than intervals: 180 pixels with labels of 15 and a gap of 3 hold 10
        // intervals and 11 labels. The extent is at least 1, so the divisor is never 0.
        const auto holds = static_cast<std::size_t>(std::floor(pixels / (extent + gap))) + 1;
        // Two labels may stand even where the axis holds one, as at 0 pixels. An empty result
        // passes too, unless the limits are equal.
        bool fine = values.size() <= std::max<std::size_t>(2, holds);
        // A NaN label fails these comparisons as well.
        for (std::size_t i = 0; i < values.size() && fine; ++i)
            fine = values[i] >= minimum && values[i] <= maximum && (i == 0 || values[i] > values[i - 1]);
        if (minimum == maximum)
            fine = fine && values.size() == 1;
        ASSERT_TRUE(fine) << std::hexfloat << minimum << ".." << maximum << " on " << std::defaultfloat
                          << pixels << " pixels, labels " << extent << " long: " << values.size()
                          << " labels";
    }
}

// In 2.45..3.48 a step of 1 finds just 3, while 0.1 leaves 17.5 pixels a label and 0.05 would
// leave 8.7. From -40 to -38.8 a step of 0.1 leaves 15, too few, so 0.2 is expected. In
// 0.9991..1.0029 the labels stay 0.001 apart although 0.0005 would leave 23.7 pixels.
TEST(LabelValues, FromTheFinestStepTwoLabelsShowWhereverTwoFit) {
    // Labels 15 pixels high on 180 pixels, as on a zoomed value axis.
    const Case cases[] = {
        {2.45, 3.48, 180, fromOne, {3}},
        {2.45, 3.48, 180, fromFinest, {2.5, 2.6, 2.7, 2.8, 2.9, 3, 3.1, 3.2, 3.3, 3.4}},
        {0, 5, 180, fromOne, {0, 1, 2, 3, 4, 5}},
        {0, 5, 180, fromFinest, {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5}},
        {0.9991, 1.0029, 180, fromFinest, {1, 1.001, 1.002}},
        {-40, -38.8, 180, fromFinest, {-40, -39.8, -39.6, -39.4, -39.2, -39, -38.8}},
    };
    for (const Case& c : cases)
        expectLabels(c);
}

// Labels of a bottom axis 420 pixels long, 6 pixels a character, with a gap of 1.
std::string timeLabelsOf(double minimum, double maximum, double rate, double pixels = 420,
                         const std::string& decimal = ".") {
    // Stays empty without labels, which is what the last test expects.
    std::string joined;
    for (const TimeLabel& label : timeLabels(
             minimum, maximum, rate, pixels,
             [](const std::string& text) { return 6.0 * double(text.size()); }, 1, decimal))
        joined += (joined.empty() ? "" : " | ") + label.text;
    return joined;
}

TEST(TimeLabels, RoundTimesInOneFormatForTheAxisForRatesAndSpans) {
    struct TimeCase {
        double minimum;
        double maximum;
        double rate;
        double pixels;
        std::string expected;
    };
    // Limits are sample numbers and the rate is samples a second: 0..3000 at 100 is 30 s. A label
    // must fit its own text: 0:00:15 takes 7 * 6 + 1 = 43 pixels, so 100 s on 420 pixels has steps
    // of 15 s (63 pixels), as 10 s would leave 42.
    const TimeCase cases[] = {
        // Below a minute: seconds, with the step's decimals.
        {0, 1000, 1000, 200, "0 s | 0.2 s | 0.4 s | 0.6 s | 0.8 s | 1 s"},
        {0, 3000, 100, 200, "0 s | 5 s | 10 s | 15 s | 20 s | 25 s | 30 s"},
        {0, 50, 1e6, 200, "0 s | 0.00002 s | 0.00004 s"},
        {-500, 500, 1000, 200, "-0.4 s | -0.2 s | 0 s | 0.2 s | 0.4 s"},
        {0, 8, 20, 420, "0 s | 0.05 s | 0.1 s | 0.15 s | 0.2 s | 0.25 s | 0.3 s | 0.35 s | 0.4 s"},
        // Up to an hour in whole minutes: minutes.
        {0, 1800, 1, 200, "0 min | 10 min | 20 min | 30 min"},
        {0, 10, 0.01, 200, "0 min | 5 min | 10 min | 15 min"},
        // Past a minute in steps of seconds, or past an hour: h:mm:ss.
        {0, 180, 1, 200, "0 min | 1 min | 2 min | 3 min"},
        {0, 100, 1, 420, "0:00:00 | 0:00:15 | 0:00:30 | 0:00:45 | 0:01:00 | 0:01:15 | 0:01:30"},
        {0, 5400, 1, 200, "0:00:00 | 0:20:00 | 0:40:00 | 1:00:00 | 1:20:00"},
        {0, 5400, 1, 300, "0:00:00 | 0:15:00 | 0:30:00 | 0:45:00 | 1:00:00 | 1:15:00 | 1:30:00"},
        {0, 2 * 86400 * 1000.0, 1000, 200, "0:00:00 | 12:00:00 | 24:00:00 | 36:00:00 | 48:00:00"},
        {60'000, 60'010, 1000, 200, "0:01:00 | 0:01:00.005 | 0:01:00.01"},
        {-90, 90, 1, 200, "-1 min | 0 min | 1 min"},
        {0, 3e14, 1, 420, "0:00:00 | 24000000000:00:00 | 48000000000:00:00 | 72000000000:00:00"},
    };
    for (const TimeCase& c : cases)
        EXPECT_EQ(timeLabelsOf(c.minimum, c.maximum, c.rate, c.pixels), c.expected)
            << c.minimum << ".." << c.maximum << " at " << c.rate << " on " << c.pixels;
}

TEST(TimeLabels, LabelsLieOnTheirTimesSamplesApartAndTheirDecimalSeparatorIsTheUsers) {
    const std::vector<TimeLabel> labels = timeLabels(
        0, 1000, 8000, 420, [](const std::string& text) { return 6.0 * double(text.size()); }, 1, ",");
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[0].sample, 0);
    EXPECT_EQ(labels[1].text, "0,02 s");
    // 0.02 s at 8000 samples a second; a step of 0.01 s would leave 33.6 pixels for a text that
    // takes 37.
    EXPECT_EQ(labels[1].sample, 160);
    for (std::size_t i = 1; i < labels.size(); ++i)
        EXPECT_GT(labels[i].sample, labels[i - 1].sample);
}

TEST(TimeLabels, NoneWhereTheAxisKeepsSamples) {
    EXPECT_EQ(timeLabelsOf(5, 5, 1), "");     // equal limits
    EXPECT_EQ(timeLabelsOf(0, 2e15, 1), "");  // beyond 10^15 s
    // The time 1e300 / 1e-280 overflows a double to infinity.
    EXPECT_EQ(timeLabelsOf(0, 1e300, 1e-280), "");
}

}  // namespace

}  // namespace chart
