/*
 * Checks which values label a chart axis and how a number is written. The first two tests give
 * labelValues a range, a length in pixels and a callback that measures one label, then write the
 * returned values with formatNumber and compare the joined text. The last test calls formatNumber
 * directly, with point and comma in either role.
 */
#include <gtest/gtest.h>

#include <string>

#include <QStringList>

#include "mainwindow/chart/axis_labels.h"
#include "mainwindow/chart/number_format.h"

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
    // On 227 pixels the range -40 to 80 in steps of 10 leaves about 18.9 pixels a label, which
    // fits; on 120 pixels it leaves 10, so the step becomes 20.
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
        for (double value : labelValues(c.minimum, c.maximum, c.pixels, [](double) { return 15.0; }))
            labels << formatNumber(value, point);
        EXPECT_EQ(joined(labels), joined(c.expected)) << c.minimum << ".." << c.maximum << " on " << c.pixels;
    }
}

TEST(ChartLabels, WideLabelsSpreadTheStepAlongABottomAxis) {
    // 7 pixels a character: "1,000" needs 38.5 pixels, so 200 pixels take a
    // label every 200 rather than every 100.
    QStringList labels;
    // The measure depends on the value here, so the longest label decides. Steps of 100 would
    // leave 20 pixels a label, steps of 200 leave 40.
    const auto width = [](double value) { return 7.0 * formatNumber(value, point).size(); };
    for (double value : labelValues(0, 1000, 200, width))
        labels << formatNumber(value, point);
    EXPECT_EQ(joined(labels), "0 200 400 600 800 1,000");
}

TEST(ChartLabels, NumbersAreWrittenGroupedWithUpToThreeDecimals) {
    struct Case {
        double value;
        NumberSeparators separators;
        std::string expected;
    };
    // 999999.9996 gains a digit by rounding, so grouping has to follow rounding. -0.0004 rounds to
    // zero and loses its sign. A null QChar as the second separator leaves the digits ungrouped.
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
