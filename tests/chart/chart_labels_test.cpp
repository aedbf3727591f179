// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

#include "axis_labels.h"
#include "chart/number_format.h"

namespace chart {

namespace {

std::string joined(const QStringList& labels) { return labels.join(u' ').toStdString(); }

// The decimal separator comes first and the thousands separator second, so 12000 reads "12,000"
// with point and "12.000" with comma.
const NumberSeparators point{u'.', u','};
const NumberSeparators comma{u',', u'.'};

TEST(ChartLabels, WideLabelsSpreadTheStepAlongABottomAxis) {
    // 7 pixels a character, 15 high: "1,000" needs 36.5 pixels, so 200 pixels
    // take a label every 200 rather than every 100.
    QStringList labels;
    // Measures the text that the loop below writes, separators included: "1,000" counts five
    // characters, or 35 pixels.
    const auto width = [](double value) { return 7.0 * formatNumber(value, point).size(); };
    // 200 is the axis length in pixels and 1.5 the gap, a tenth of the 15 pixel height. Steps of
    // 100 would put labels 20 pixels apart, too close for 36.5; steps of 200 put them 40 apart.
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
    // Ends as the widest of the ten labels, since the digits of a proportional font need not be
    // equally wide.
    double width = 0;
    for (int value = 10000; value <= 19000; value += 1000) {
        expected << formatNumber(value, point);
        width = std::max(width, metrics.horizontalAdvance(expected.back()));
    }
    const double gap = metrics.height() / 10;
    // Ten labels have nine steps between them. Rounding up keeps the whole-pixel axis from falling
    // short of the nine steps.
    const int length = int(std::ceil(9 * (width + gap)));
    // Guards the test itself: if a tenth of the width fitted too, the labels below could not tell
    // the two rules apart.
    ASSERT_LT(length, 9 * width * 1.1);
    // Automatic margins would take room from the viewport for the labels. With none, the axis is
    // exactly as long as the viewport is wide.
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
    // Rounding comes before grouping and the sign: 999999.9996 becomes 1000000 and gains a second
    // separator, while -0.0004 becomes zero and loses its minus. A null thousands separator turns
    // grouping off.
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
