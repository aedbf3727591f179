// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QFontMetrics>

#include <ostream>
#include <vector>

#include "chart/measurement_chart.h"
#include "standalone_chart.h"

// Samples whose texts differ in width are drawn on the designed charts, and the plot area is
// compared before and after: it must hold still for ordinary values, give way to wider ones and
// never vanish. ShownChart appends a sample, redraws at once and then reads the layout, since the
// layout is settled by the redraw. This printer stands outside the namespace because GoogleTest
// finds it through QRect's own, the global one.
inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}

namespace chart {

namespace {

// Chart1 or Chart2 as designed, shown.
struct ShownChart {
    // Stays the first member: the reference and the series index below are initialised from it, in
    // order of declaration.
    StandaloneChart designed;
    MeasurementChart& chart = designed.chart;
    int series1 = designed.series;
    double x = 0;

    explicit ShownChart(StandaloneChart::Create create) : designed(create) {
        chart.show();
        chart.redrawNow();
    }
    // Appends the next sample and redraws.
    void show(double y) {
        // X grows with each call, so the new sample has the highest X and is the one the legend
        // row shows.
        designed.append(x++, y);
        chart.redrawNow();
    }
    QRect plotArea() const { return chart.axisRect()->rect(); }
    // Whether the first row has room for its text.
    bool rowHoldsItsText() const {
        const QCPAbstractLegendItem* row = chart.legend->item(0);
        // What the row has left for text once the icon and the gap after it are taken off.
        const int room =
            row->rect().width() - chart.legend->iconSize().width() - chart.legend->iconTextPadding();
        return QFontMetrics(row->font()).horizontalAdvance(chart.legendText(series1)) <= room;
    }
};

TEST(ChartLegend, PlotAreaStaysPutWhileValuesOfOtherWidthsArrive) {
    struct Case {
        const char* name;
        StandaloneChart::Create create;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"voltage", createChart1, {3, 2.98, 2.941, -0.5, 5, 0.001, 4.444}},
        {"degrees", createChart2, {63.1, -12.555, 79.999, -40, 0, -39.875}},
    };
    for (const Case& c : cases) {
        ShownChart shown(c.create);
        shown.show(c.values.front());
        const QRect first = shown.plotArea();
        for (double value : c.values) {
            shown.show(value);
            EXPECT_EQ(shown.plotArea(), first) << c.name << " after " << value;
            EXPECT_TRUE(shown.rowHoldsItsText()) << c.name << " " << value;
        }
    }
}

TEST(ChartLegend, RoomGrowsWithLargerValuesAndFollowsTheValueLimitsWhenTheyAreSet) {
    ShownChart shown(createChart1);
    shown.show(3);
    const QRect narrow = shown.plotArea();

    shown.show(-123.456);  // beyond the axis: the room grows, and stays
    const QRect wide = shown.plotArea();
    EXPECT_LT(wide.width(), narrow.width());
    EXPECT_TRUE(shown.rowHoldsItsText());
    shown.show(1);
    EXPECT_EQ(shown.plotArea(), wide);

    shown.chart.setValueMaximum(5000);  // a Load: room for the new limits
    shown.chart.redrawNow();
    EXPECT_LT(shown.plotArea().width(), wide.width());
    // New limits drop the room made for -123.456, though that sample is still in the series: back
    // at the starting maximum of 5, the plot area is the first one again.
    shown.chart.setValueMaximum(5);
    shown.chart.redrawNow();
    EXPECT_EQ(shown.plotArea(), narrow);
}

TEST(ChartLegend, HugeValuesLeaveHalfTheChartAtLeast) {
    // The degree chart's axis stays at -40..80 while a huge header's degrees
    // run to hundreds of digits.
    ShownChart shown(createChart2);
    shown.show(1e200);
    const QMargins margins = shown.chart.legend->margins();
    // The outer rect includes the margins, so they are added to the half that the legend may take.
    EXPECT_LE(shown.chart.legend->outerRect().width(),
              shown.chart.width() / 2 + margins.left() + margins.right());
    EXPECT_GT(shown.plotArea().width(), 0);
}

}  // namespace

}  // namespace chart
