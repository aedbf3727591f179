// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/measurement_chart.h"
#include "failure_message.h"
#include "measurement/failure.h"
#include "standalone_chart.h"

namespace chart {

namespace {

using Points = std::vector<std::pair<double, double>>;

// Chart1 as the window builds it, over a model of its own.
struct VoltageChart {
    // Declared first because the members below are initialised from it.
    StandaloneChart designed{createChart1};
    MeasurementChart& chart = designed.chart;
    int series1 = designed.series;
    // The series after series1. The tests here add nothing to it, so its legend row has to stay
    // empty.
    int series3 = series1 + 1;

    // Voltages, one by one.
    void append(const Points& points) {
        for (const auto& [x, y] : points)
            designed.append(x, y);
    }
    // Copies the points in the order the curve stores them, so comparing the result checks the
    // order of equal X too.
    Points points(int series) {
        Points stored;
        const model::Curve& store = chart.points(series);
        for (std::size_t i = 0; i < store.size(); ++i)
            stored.emplace_back(store.x(i), store.y(i));
        return stored;
    }
};

TEST(ChartPoints, EqualXGoesAfterTheExistingPoints) {
    VoltageChart voltage;
    // Mixed on purpose: X = 2 arrives three times with other X between, and its Y must still come
    // out as 20, 21, 22.
    voltage.append({{2, 20}, {3, 30}, {2, 21}, {1, 10}, {1, 11}, {3, 31}, {2, 22}});
    EXPECT_EQ(voltage.points(voltage.series1),
              (Points{{1, 10}, {1, 11}, {2, 20}, {2, 21}, {2, 22}, {3, 30}, {3, 31}}));
}

TEST(ChartPoints, BulkAppendPlacesPointsAsOneByOneWould) {
    // The degree chart after "Reset": new samples from X = 1 among the old ones.
    VoltageChart voltage;
    voltage.append({{0, 10}, {1, 11}, {2, 12}});
    // The readings are bytes that pick their Y from this table: 7, 8 and 9 become 21, 22 and 23 at
    // X = 1, 2 and 3. The new points at X = 1 and 2 must land behind the old ones there.
    std::array<double, 256> yOfLowByte{};
    yOfLowByte[7] = 21;
    yOfLowByte[8] = 22;
    yOfLowByte[9] = 23;
    const std::vector<std::uint8_t> lowBytes{7, 8, 9};
    voltage.designed.plotted.appendReadings(1, yOfLowByte, yOfLowByte, lowBytes, nullptr);
    // The readings went straight into the plotted data, so the chart is told of the change before
    // its legend and bottom axis are read.
    voltage.chart.pointsChanged();
    EXPECT_EQ(voltage.points(voltage.series1),
              (Points{{0, 10}, {1, 11}, {1, 21}, {2, 12}, {2, 22}, {3, 23}}));
    EXPECT_EQ(voltage.chart.legendText(voltage.series1).toStdString(), "23 ");
    EXPECT_EQ(voltage.chart.xAxis->range(), QCPRange(0, 3));
}

TEST(ChartPoints, LegendRowShowsTheYOfTheHighestXOrNothing) {
    struct Case {
        const char* name;
        Points series1;
        QChar decimal;
        QChar thousands;
        std::string row1;
    };
    // The row follows X before order of arrival: of X = 1, 3, 2 it shows the Y at 3, although 2
    // came last. Among equal X the last added wins. A text ends in a space, but without points it
    // is empty altogether.
    const Case cases[] = {
        {"no points", {}, u'.', u',', ""},
        {"highest X, not last added", {{1, 2.5}, {3, 4}, {2, 1.25}}, u'.', u',', "4 "},
        {"last added among equal X", {{5, 1}, {5, 2}}, u'.', u',', "2 "},
        {"user's separators", {{1, 1234.5}}, u',', u'.', "1.234,5 "},
    };
    for (const Case& c : cases) {
        VoltageChart voltage;
        voltage.chart.setNumberSeparators({c.decimal, c.thousands});
        voltage.append(c.series1);
        EXPECT_EQ(voltage.chart.legendText(voltage.series1).toStdString(), c.row1) << c.name;
        EXPECT_EQ(voltage.chart.legendText(voltage.series3).toStdString(), "") << c.name;
    }
}

TEST(ChartPoints, ClearEmptiesTheSeriesAndItsRowButKeepsTheValueAxis) {
    VoltageChart voltage;
    // Differs from the starting maximum of 5, so a clear that reset the value axis would be
    // noticed.
    voltage.chart.setValueMaximum(7);
    voltage.append({{1, 3}, {2, 4}});
    voltage.designed.clear();
    EXPECT_TRUE(voltage.points(voltage.series1).empty());
    EXPECT_EQ(voltage.chart.legendText(voltage.series1).toStdString(), "");
    EXPECT_EQ(voltage.chart.valueMinimum(), 0);
    EXPECT_EQ(voltage.chart.valueMaximum(), 7);
}

TEST(ChartPoints, BottomAxisSpansThePointsAndNothingWithoutThem) {
    VoltageChart voltage;
    voltage.append({{3, 1}, {10, 1}});
    EXPECT_EQ(voltage.chart.xAxis->range(), QCPRange(3, 10));
    voltage.designed.clear();
    EXPECT_EQ(voltage.chart.valueMinimum(), 0);
    // Without points only the middle of the bottom axis is checked; how wide it is drawn is left
    // open.
    EXPECT_EQ(voltage.chart.xAxis->range().center(), 0);
}

// Held, a burst of points moves the scales once, at the end, to where
// moving them point by point leaves them.
TEST(ChartPoints, ScalesHeldThroughABurstEndWhereMovedPointByPoint) {
    // -7 and 1e3 lie outside the starting value limits of 0 to 5, and X = 7.5 breaks the even
    // spacing.
    const Points burst{{0, 10}, {1, 11}, {2, -7}, {3, 1e3}, {7.5, 12}};
    VoltageChart byPoint;
    byPoint.append(burst);
    VoltageChart held;
    const QCPRange before = held.chart.xAxis->range();
    {
        // The hold lasts as long as this object, so it needs a name: a temporary would end it
        // within the same statement.
        const MeasurementChart::ScalesMovedOnce outer(held.chart);
        {
            // Holds nest. The end of this inner one must leave the scales alone; they move when
            // the outer one goes out of scope.
            const MeasurementChart::ScalesMovedOnce inner(held.chart);
            held.append(burst);
        }
        EXPECT_EQ(held.chart.xAxis->range(), before) << "moved before the last hold ended";
    }
    EXPECT_EQ(held.chart.xAxis->range(), byPoint.chart.xAxis->range());
    EXPECT_EQ(held.chart.yAxis->range(), byPoint.chart.yAxis->range());
    EXPECT_EQ(held.chart.legendText(held.series1), byPoint.chart.legendText(byPoint.series1));
}

TEST(ChartPoints, EqualLimitsShowOneLabelAtTheMiddle) {
    VoltageChart voltage;
    // The maximum comes down to 2 while the minimum is still 0, then the minimum rises to meet it.
    // Equal limits are accepted.
    voltage.chart.setValueMaximum(2);
    voltage.chart.setValueMinimum(2);
    voltage.append({{4, 1}});  // a single distinct X
    voltage.chart.redrawNow();
    for (QCPAxis* axis : {voltage.chart.yAxis, voltage.chart.xAxis}) {
        ASSERT_EQ(axis->tickVector().size(), 1);
        EXPECT_EQ(axis->tickVector()[0], axis->range().center());
    }
    EXPECT_EQ(voltage.chart.yAxis->tickVectorLabels()[0].toStdString(), "2");
    EXPECT_EQ(voltage.chart.xAxis->tickVectorLabels()[0].toStdString(), "4");
}

TEST(ChartPoints, ValueAxisShowsAnyFiniteLimitsWithItsLabelsOnIt) {
    // QCustomPlot's own range check refuses several of these, and its span
    // of the largest limits overflows.
    constexpr double largest = std::numeric_limits<double>::max();
    struct Case {
        double minimum;
        double maximum;
    };
    // Near 1e16 neighbouring doubles are 2 apart, so a range of 4 holds only three of them. The
    // last four cases have equal limits, and from -largest to largest the span is infinite.
    const Case cases[] = {
        {1e300, 2e300}, {0, 1e-300},    {1e16, 1e16 + 4},   {-largest, largest},
        {2, 2},         {1e308, 1e308}, {largest, largest}, {-largest, -largest},
    };
    for (const Case& c : cases) {
        VoltageChart voltage;
        // Three steps keep the minimum from ever passing the maximum. For -largest twice, the
        // maximum goes to 0, the minimum to -largest, and only then can the maximum follow; set
        // directly, it would fall below the starting minimum of 0 and be refused.
        voltage.chart.setValueMaximum(std::max(c.maximum, 0.0));
        voltage.chart.setValueMinimum(c.minimum);
        voltage.chart.setValueMaximum(c.maximum);
        voltage.append({{0, c.minimum}, {1, c.maximum}});
        voltage.chart.redrawNow();

        const QCPAxis* axis = voltage.chart.yAxis;
        const QCPRange range = axis->range();
        EXPECT_TRUE(std::isfinite(range.size()) && range.size() > 0) << c.minimum << ".." << c.maximum;
        // Only distinct limits with a finite span must be the axis range exactly. For the others
        // the range merely has to be finite and wider than zero.
        if (c.minimum < c.maximum && std::isfinite(c.maximum - c.minimum)) {
            EXPECT_EQ(range, QCPRange(c.minimum, c.maximum)) << c.minimum << ".." << c.maximum;
        }
        const QVector<double> ticks = axis->tickVector();
        ASSERT_FALSE(ticks.empty()) << c.minimum << ".." << c.maximum;
        const QRect area = voltage.chart.axisRect()->rect();
        for (double tick : ticks) {
            const double pixel = axis->coordToPixel(tick);
            EXPECT_TRUE(pixel >= area.top() - 1 && pixel <= area.bottom())  // QCustomPlot's top is top() - 1
                << c.minimum << ".." << c.maximum << ": " << tick << " at " << pixel;
        }
        if (c.minimum == c.maximum) {
            ASSERT_EQ(ticks.size(), 1);
            // Dividing by 2.0 keeps the half pixel of an odd height, which matters with a
            // tolerance of 0.5.
            EXPECT_NEAR(axis->coordToPixel(ticks[0]), area.bottom() - area.height() / 2.0, 0.5) << c.minimum;
        }
    }
}

TEST(ChartPoints, AxisLimitThatWouldCrossTheOtherIsRefused) {
    struct Case {
        bool maximum;  // which limit is set
        double value;
        const char* refusal;  // nullptr: accepted
        double expectedMinimum;
        double expectedMaximum;
    };
    // Each case starts from 0 to 5. Meeting the other limit is allowed from both sides, passing it
    // is not, and a refused value leaves both limits as they were.
    const Case cases[] = {
        {true, 7, nullptr, 0, 7},
        {true, 0, nullptr, 0, 0},
        {true, -1, "Axis Maximum Value must be >= Minimum", 0, 5},
        {false, -3, nullptr, -3, 5},
        {false, 5, nullptr, 5, 5},
        {false, 6, "Axis Minimum Value must be <= Maximum", 0, 5},
    };
    for (const Case& c : cases) {
        VoltageChart voltage;
        const std::optional<std::string> refusal = failureMessage([&] {
            c.maximum ? voltage.chart.setValueMaximum(c.value) : voltage.chart.setValueMinimum(c.value);
        });
        // A null refusal is turned into nullopt first, since a std::string cannot be made from a
        // null pointer. It then matches only a call that reported no failure.
        EXPECT_EQ(refusal, c.refusal ? std::optional<std::string>(c.refusal) : std::nullopt) << c.value;
        EXPECT_EQ(voltage.chart.valueMinimum(), c.expectedMinimum) << c.value;
        EXPECT_EQ(voltage.chart.valueMaximum(), c.expectedMaximum) << c.value;
    }
}

TEST(ChartPoints, SecondLoadBelowTheFirstRangeIsRefusedAtTheMaximum) {
    VoltageChart voltage;
    // The maximum is set before the minimum: 3 + 4 = 7, then 3.
    voltage.chart.setValueMaximum(7);  // lowest point 3, range 4
    voltage.chart.setValueMinimum(3);
    // -10 + 5 = -5 is below the minimum of 3 left by the first load, so the second fails at its
    // first step and the limits of the first remain.
    EXPECT_THROW(voltage.chart.setValueMaximum(-5), measurement::Failure);  // lowest point -10, range 5
    EXPECT_EQ(voltage.chart.valueMinimum(), 3);
    EXPECT_EQ(voltage.chart.valueMaximum(), 7);
}

}  // namespace

}  // namespace chart
