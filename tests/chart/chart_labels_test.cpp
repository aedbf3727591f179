// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

#include "axis_labels.h"
#include "chart/number_format.h"

namespace chart {

namespace {

std::string joined(const QStringList& labels) { return labels.join(u' ').toStdString(); }

const NumberSeparators point{u'.', u','};
const NumberSeparators comma{u',', u'.'};

TEST(ChartLabels, StepIsTheFirstAtWhichLabelsFitWithATenthGap) {
    // Labels 15 pixels high need 16.5 pixels each.
    struct Case {
        double minimum;
        double maximum;
        double pixels;
        QStringList expected;
    };
    const Case cases[] = {
        {0, 5, 180, {"0", "1", "2", "3", "4", "5"}},  // 0.5 would fit, but steps start at 1
        {2, 3.5, 180, {"2", "3"}},
        {-40, 80, 227, {"-40", "-30", "-20", "-10", "0", "10", "20", "30", "40", "50", "60", "70", "80"}},
        {-40, 80, 120, {"-40", "-20", "0", "20", "40", "60", "80"}},
        {0, 0.5, 180, {"0", "0.1", "0.2", "0.3", "0.4", "0.5"}},
        {0, 0.01, 180, {"0", "0.01"}},
        {0, 12000, 180, {"0", "2,000", "4,000", "6,000", "8,000", "10,000", "12,000"}},
        {2, 2, 180, {"2"}},
    };
    for (const Case& c : cases) {
        QStringList labels;
        for (double value : labelValues(
                 c.minimum, c.maximum, c.pixels, [](double) { return 15.0; }, 1.5, LabelSteps::fromOne))
            labels << formatNumber(value, point);
        EXPECT_EQ(joined(labels), joined(c.expected)) << c.minimum << ".." << c.maximum << " on " << c.pixels;
    }
}

constexpr double largest = std::numeric_limits<double>::max();
constexpr double tiniest = std::numeric_limits<double>::denorm_min();

double below(double value) { return std::nextafter(value, -largest); }
double above(double value) { return std::nextafter(value, largest); }

TEST(ChartLabels, NeighboursTheDoublesCannotTellApartAreNotLabelled) {
    // Labels 15 pixels high on 180 pixels: steps finer than the doubles'
    // spacing near the limits would label the same values again.
    struct Case {
        double minimum;
        double maximum;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {1e16, 1e16 + 4, {1e16, 1e16 + 2, 1e16 + 4}},  // 1 would fit, but the doubles there are 2 apart
        {-1e16 - 4, -1e16, {-1e16 - 4, -1e16 - 2, -1e16}},
        {1e15, 1e15 + 0.5, {1e15, 1e15 + 0.125, 1e15 + 0.25, 1e15 + 0.375, 1e15 + 0.5}},
        {1e16, above(1e16), {1e16, above(1e16)}},  // one double apart: the ends
        {below(largest), largest, {below(largest), largest}},
        {-largest, above(-largest), {-largest, above(-largest)}},
        {1.5, above(1.5), {1.5}},  // the one value written at 0.001
        {0, tiniest, {0}},
        {-tiniest, tiniest, {0}},
        {0.1, 0.3, {0.1, 0.2, 0.3}},
    };
    for (const Case& c : cases) {
        const QVector<double> values = labelValues(
            c.minimum, c.maximum, 180, [](double) { return 15.0; }, 1.5, LabelSteps::fromOne);
        EXPECT_EQ(std::vector<double>(values.begin(), values.end()), c.expected)
            << std::hexfloat << c.minimum << ".." << c.maximum;
    }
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
        for (auto steps = random() % 5; steps > 0; --steps)
            other = random() % 2 ? above(other) : below(other);
        return other;
    }
    default: {
        const double other = limit + limit * std::ldexp(1.0, -int(random() % 60));
        return std::isfinite(other) ? other : limit;
    }
    }
}

TEST(ChartLabels, AnyFiniteLimitsGetRisingLabelsWithinThemAsManyAsTheAxisHolds) {
    std::mt19937_64 random(20240611);
    for (int pair = 0; pair < 100'000; ++pair) {
        const double a = anyDouble(random);
        const double b = partner(a, random);
        const double minimum = std::min(a, b);
        const double maximum = std::max(a, b);
        const double pixels = double(random() % 2000);
        const double extent = double(1 + random() % 60);
        const double gap = double(random() % 4);
        const LabelSteps steps = random() % 2 ? LabelSteps::fromOne : LabelSteps::fromFinest;
        const QVector<double> values = labelValues(
            minimum, maximum, pixels, [&](double) { return extent; }, gap, steps);

        const auto holds = static_cast<qsizetype>(std::floor(pixels / (extent + gap))) + 1;
        bool fine = values.size() <= std::max<qsizetype>(2, holds);
        for (qsizetype i = 0; i < values.size() && fine; ++i)
            fine = values[i] >= minimum && values[i] <= maximum && (i == 0 || values[i] > values[i - 1]);
        if (minimum == maximum)
            fine = fine && values.size() == 1;
        ASSERT_TRUE(fine) << std::hexfloat << minimum << ".." << maximum << " on " << std::defaultfloat
                          << pixels << " pixels, labels " << extent << " long: " << values.size()
                          << " labels";
    }
}

TEST(ChartLabels, FromTheFinestStepTwoLabelsShowWhereverTwoFit) {
    // Labels 15 pixels high on 180 pixels, as on a zoomed value axis.
    struct Case {
        double minimum;
        double maximum;
        LabelSteps steps;
        QStringList expected;
    };
    const Case cases[] = {
        {2.45, 3.48, LabelSteps::fromOne, {"3"}},
        {2.45,
         3.48,
         LabelSteps::fromFinest,
         {"2.5", "2.6", "2.7", "2.8", "2.9", "3", "3.1", "3.2", "3.3", "3.4"}},
        {0, 5, LabelSteps::fromOne, {"0", "1", "2", "3", "4", "5"}},
        {0, 5, LabelSteps::fromFinest, {"0", "0.5", "1", "1.5", "2", "2.5", "3", "3.5", "4", "4.5", "5"}},
        {0.9991, 1.0029, LabelSteps::fromFinest, {"1", "1.001", "1.002"}},
        {-40, -38.8, LabelSteps::fromFinest, {"-40", "-39.8", "-39.6", "-39.4", "-39.2", "-39", "-38.8"}},
    };
    for (const Case& c : cases) {
        QStringList labels;
        for (double value : labelValues(
                 c.minimum, c.maximum, 180, [](double) { return 15.0; }, 1.5, c.steps))
            labels << formatNumber(value, point);
        EXPECT_EQ(joined(labels), joined(c.expected)) << c.minimum << ".." << c.maximum;
    }
}

TEST(ChartLabels, WideLabelsSpreadTheStepAlongABottomAxis) {
    // 7 pixels a character, 15 high: "1,000" needs 36.5 pixels, so 200 pixels
    // take a label every 200 rather than every 100.
    QStringList labels;
    const auto width = [](double value) { return 7.0 * formatNumber(value, point).size(); };
    for (double value : labelValues(0, 1000, 200, width, 1.5, LabelSteps::fromOne))
        labels << formatNumber(value, point);
    EXPECT_EQ(joined(labels), "0 200 400 600 800 1,000");
}

TEST(ChartLabels, BottomLabelsTakeTheirWidthAndATenthOfTheirHeight) {
    // "10,000" to "19,000" on an axis just long enough for nine steps of
    // 1,000 by that rule; a tenth of their width would not leave room.
    QCustomPlot plot;
    QFont font;
    font.setPixelSize(20);
    plot.xAxis->setTickLabelFont(font);
    const QFontMetricsF metrics(font);
    QStringList expected;
    double width = 0;
    for (int value = 10000; value <= 19000; value += 1000) {
        expected << formatNumber(value, point);
        width = std::max(width, metrics.horizontalAdvance(expected.back()));
    }
    const double gap = metrics.height() / 10;
    const int length = int(std::ceil(9 * (width + gap)));
    ASSERT_LT(length, 9 * width * 1.1);
    plot.axisRect()->setAutoMargins(QCP::msNone);
    plot.axisRect()->setMargins({});
    plot.setViewport({0, 0, length, 100});
    plot.replot();
    ASSERT_EQ(plot.axisRect()->width(), length);

    AxisLabels labels(plot.xAxis);
    labels.setLimits({10000, 19000}, LabelSteps::fromOne);
    QVector<double> ticks;
    QVector<QString> texts;
    labels.generate(plot.xAxis->range(), QLocale(), u'g', 6, ticks, nullptr, &texts);
    EXPECT_EQ(joined(QStringList(texts.begin(), texts.end())), joined(expected));
}

TEST(ChartLabels, NumbersAreWrittenGroupedWithUpToThreeDecimals) {
    struct Case {
        double value;
        NumberSeparators separators;
        std::string expected;
    };
    const Case cases[] = {
        {0, point, "0"},
        {3.1, point, "3.1"},
        {1234.5678, point, "1,234.568"},
        {999999.9996, point, "1,000,000"},
        {-0.0004, point, "0"},
        {-1234.5, comma, "-1.234,5"},
        {0.5, comma, "0,5"},
        {12000, comma, "12.000"},
        {1234567.8916, comma, "1.234.567,892"},
        {1234567.5, {u'.', QChar()}, "1234567.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.separators).toStdString(), c.expected) << c.value;
}

}  // namespace

}  // namespace chart
