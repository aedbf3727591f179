// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

#include "axis_labels.h"
#include "chart/chart_design.h"
#include "chart/number_format.h"
#include "standalone_chart.h"

namespace chart {

namespace {

// Number texts and axis labels are checked from the inside out: labelValues with a made-up width
// function, AxisLabels on a bare QCustomPlot axis, formatNumber by itself, and last a whole chart
// drawn between extreme limits. Expected texts come from formatNumber where spacing is under test,
// and are spelled out where the text itself is. Label lists are joined into one string, so that a
// failed comparison prints the whole row.
std::string joined(const QStringList& labels) { return labels.join(u' ').toStdString(); }

// The decimal mark comes first, the thousands separator second: 1234.5 reads "1,234.5" with point
// and "1.234,5" with comma.
const NumberSeparators point{u'.', u','};
const NumberSeparators comma{u',', u'.'};

TEST(ChartLabels, WideLabelsSpreadTheStepAlongABottomAxis) {
    // 7 pixels a character, 15 high: "1,000" needs 36.5 pixels, so 200 pixels
    // take a label every 200 rather than every 100.
    QStringList labels;
    // Steps of 100 would leave 20 pixels a label on this axis, steps of 200 leave 40. The 1.5
    // passed below is a tenth of the height.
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
    // Ten labels stand nine steps apart. Rounding up keeps a fraction of a pixel from costing the
    // last step.
    const int length = int(std::ceil(9 * (width + gap)));
    // If a tenth of the width fitted as well, both rules would give the same labels and the test
    // could not tell them apart.
    ASSERT_LT(length, 9 * width * 1.1);
    // Without margins the axis rect fills the viewport, which makes the axis exactly the computed
    // length once replot has laid it out.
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
    // Rounding comes before grouping and sign: 999999.9996 gains a digit and a second comma, and
    // -0.0004 becomes "0" without a minus. A null thousands separator means no grouping.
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

TEST(ChartLabels, ValuesOfExtremeHeadersKeepThePlotAreaUsable) {
    // The voltage axis runs from a file's lowest point over its range.
    struct Case {
        const char* header;
        double minimum;
        double maximum;
    };
    const Case cases[] = {
        {"1e300", 1e300, 2e300}, {"-1e300", -1e300, 0},      {"1e20", 1e20, 2e20},
        {"0 and 5", 0, 5},       {"1e-300", 1e-300, 2e-300}, {"the doubles' ends", -DBL_MAX, DBL_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        StandaloneChart designed(createChart1);
        MeasurementChart& chart = designed.chart;
        designed.append(0, c.minimum);
        designed.append(1, c.maximum);
        // A limit may not cross the other, so the maximum is first raised to at least the starting
        // minimum of 0, which leaves room to move the minimum.
        chart.setValueMaximum(std::max(c.maximum, 0.0));
        chart.setValueMinimum(c.minimum);
        chart.setValueMaximum(c.maximum);
        chart.show();
        chart.redrawNow();

        EXPECT_GE(chart.axisRect()->width() * 3, chart.width());
        const QFontMetrics metrics(chart.yAxis->tickLabelFont());
        const QVector<double> ticks = chart.yAxis->tickVector();
        const QVector<QString> labels = chart.yAxis->tickVectorLabels();
        ASSERT_EQ(labels.size(), ticks.size());
        // 1e-300 to 2e-300 is narrower than three decimals can tell apart, so one label is enough
        // there. Between the doubles' ends the difference is infinite, which still counts as above
        // 1.
        EXPECT_GE(ticks.size(), c.maximum - c.minimum > 1 ? 2 : 1);
        EXPECT_EQ(std::adjacent_find(labels.begin(), labels.end()), labels.end()) << "labels alike";
        for (qsizetype i = 0; i < ticks.size(); ++i) {
            EXPECT_LE(metrics.horizontalAdvance(labels[i]) * 3, chart.width()) << labels[i].toStdString();
            // Each label still reads as its value.
            bool ok = false;
            const double read = QString(labels[i]).remove(u',').toDouble(&ok);
            EXPECT_TRUE(ok) << labels[i].toStdString();
            // The relative part allows for shortened digits of huge values, and 0.0005 is half of
            // the third decimal, which decides near 0 to 5.
            EXPECT_LE(std::abs(read - ticks[i]), std::abs(ticks[i]) * 1e-14 + 0.0005)
                << labels[i].toStdString();
        }
    }
}

}  // namespace

}  // namespace chart
