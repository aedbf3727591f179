// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QToolTip>
#include <QWindow>

#include <cstdint>
#include <vector>

#include "chart/chart_design.h"
#include "chart/measurement_chart.h"
#include "measurement/conversion_table.h"
#include "model/plot_model.h"
#include "standalone_chart.h"

namespace chart {

namespace {

// Chart1 and Chart2 as the window builds and links them, each on a page of
// its own (for the mouse to leave to), side by side in one window, holding
// readings 0, 128, 100, ..., 255 under a 0..5 V header at X 0..10.
struct LinkedCharts {
    model::PlotModel plotted;
    QWidget window;
    QWidget voltagePage{&window};
    QWidget degreePage{&window};
    DesignedChart chart1 = createChart1(&voltagePage, plotted);
    DesignedChart chart2 = createChart2(&degreePage, plotted);
    MeasurementChart& voltage = *chart1.chart;
    MeasurementChart& degree = *chart2.chart;

    LinkedCharts() {
        const int series1 = chart1.series;
        const int series2 = chart2.series;
        const std::vector<ReadoutLine> readout{{&voltage, series1, " V"}, {&degree, series2, "°"}};
        voltage.setReadout(readout);
        degree.setReadout(readout);
        const measurement::ConversionTable header(5.0, 0.0);
        const std::vector<std::uint8_t> readings{0, 128, 100, 150, 130, 120, 110, 140, 160, 170, 255};
        plotted.appendReadings(0, header.volts(), header.degrees(), readings, nullptr);
        voltage.pointsChanged();
        degree.pointsChanged();
        window.resize(1120, 300);
        voltagePage.setGeometry(0, 0, 560, 300);
        degreePage.setGeometry(560, 0, 560, 300);
        for (MeasurementChart* chart : {&voltage, &degree})
            chart->setGeometry(10, 10, 521, 250);
        window.show();
        // Activating the window hides tooltips: done before any shows.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        voltage.redrawNow();
        degree.redrawNow();
    }
    // The pixel of a point on a chart.
    static QPoint at(const MeasurementChart& chart, double x, double y) {
        return {qRound(chart.xAxis->coordToPixel(x)), qRound(chart.yAxis->coordToPixel(y))};
    }
};

// The mouse as the window system moves it, over `widget` at `position`:
// through the window, which tells the widgets it enters and leaves.
void mouseMove(QWidget& widget, QPoint position) {
    QTest::mouseMove(widget.window()->windowHandle(), widget.mapTo(widget.window(), position));
}

// A tooltip hides a moment after it is told to.
void waitForNoTooltip() {
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
}

QString shownTooltip() { return QToolTip::isVisible() ? QToolTip::text() : QString(); }

const QString sampleOne =
    QStringLiteral("sample 1\n2.51 V (2.5098039215686274)\n-22.02° (-22.01960784313726)");

TEST(ChartReadout, TooltipShowsTheNearestSampleOnBothChartsAndNothingOffThePoints) {
    struct Case {
        const char* name;
        bool onDegrees;
        double x;  // where the mouse hovers: over this X at the middle of the value axis
        bool inPlotArea;
        QString tooltip;
    };
    const Case cases[] = {
        {"on the voltage of sample 1", false, 1, true, sampleOne},
        {"nearer to sample 1 than 2", false, 1.4, true, sampleOne},
        {"on the degrees of sample 1", true, 1, true, sampleOne},
        {"nearer to the last sample", false, 9.6, true, "sample 10\n5 V (5)\n227° (227)"},
        {"over the legend", false, 10, false, ""},
    };
    for (const Case& c : cases) {
        waitForNoTooltip();
        LinkedCharts charts;
        MeasurementChart& chart = c.onDegrees ? charts.degree : charts.voltage;
        QPoint mouse(qRound(chart.xAxis->coordToPixel(c.x)), chart.axisRect()->center().y());
        if (!c.inPlotArea)
            mouse.rx() = chart.legend->outerRect().center().x();
        mouseMove(chart, mouse);
        EXPECT_EQ(shownTooltip().toStdString(), c.tooltip.toStdString()) << c.name;
    }
}

TEST(ChartReadout, WritesWithTheUsersSeparatorsAndLeavesOutASeriesWithoutThePoint) {
    waitForNoTooltip();
    LinkedCharts charts;
    for (MeasurementChart* chart : {&charts.voltage, &charts.degree})
        chart->setNumberSeparators({u',', u'.'});
    // A voltage whose degrees overflowed.
    charts.plotted.append(11, 1500, std::nullopt);
    charts.voltage.pointsChanged();
    charts.voltage.redrawNow();
    struct Case {
        MeasurementChart* chart;
        double x;
        QString tooltip;
    };
    const Case cases[] = {
        {&charts.voltage, 1, "sample 1\n2,51 V (2,5098039215686274)\n-22,02° (-22,01960784313726)"},
        {&charts.voltage, 10.8, "sample 11\n1.500 V (1500)"},  // the degrees end at 10
    };
    for (const Case& c : cases) {
        mouseMove(*c.chart, LinkedCharts::at(*c.chart, c.x, 0));
        EXPECT_EQ(shownTooltip().toStdString(), c.tooltip.toStdString()) << c.x;
    }
}

TEST(ChartReadout, MarksThePointWithALineAndADotAndGoesWhenTheMouseLeaves) {
    waitForNoTooltip();
    LinkedCharts charts;
    MeasurementChart& chart = charts.voltage;
    const QPoint point = LinkedCharts::at(chart, 2, 100 * 5.0 / 255);  // reading 100
    // The columns of the plot area a vertical line runs down, and whether a
    // dot fills the pixels around the point, where the curve's lines leave
    // gaps.
    const auto lineColumns = [&chart] {
        const QImage image = chart.grab().toImage();
        const QRect area = chart.axisRect()->rect();
        std::vector<int> columns;
        for (int x = area.left() + 1; x < area.right(); ++x) {
            int rows = 0;
            for (int y = area.top() + 1; y < area.bottom(); ++y)
                rows += image.pixelColor(x, y) == QColor(Qt::darkGray);
            if (rows > area.height() / 2)
                columns.push_back(x);
        }
        return columns;
    };
    const auto dotted = [&chart, point] {
        const QImage image = chart.grab().toImage();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor colour = image.pixelColor(point + QPoint(dx, dy));
                if (colour.red() < 240 || colour.green() > 16 || colour.blue() > 16)
                    return false;
            }
        return true;
    };
    const std::vector<int> atPoint{point.x()};

    mouseMove(chart, point + QPoint(2, 40));
    EXPECT_EQ(lineColumns(), atPoint) << "hovering";
    EXPECT_TRUE(dotted()) << "hovering";
    EXPECT_TRUE(shownTooltip().startsWith("sample 2\n"));

    mouseMove(charts.voltagePage, {3, 3});
    EXPECT_EQ(lineColumns(), std::vector<int>{}) << "left";
    EXPECT_FALSE(dotted()) << "left";
    waitForNoTooltip();

    mouseMove(chart, point);
    EXPECT_EQ(lineColumns(), atPoint) << "back";
    QWindow* window = charts.window.windowHandle();
    QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, chart.mapTo(&charts.window, point));
    mouseMove(chart, point + QPoint(30, 0));
    EXPECT_EQ(lineColumns(), std::vector<int>{}) << "dragging";
    EXPECT_FALSE(QToolTip::isVisible()) << "dragging";
    QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier,
                        chart.mapTo(&charts.window, point + QPoint(30, 0)));
}

TEST(ChartReadout, NothingWithoutPoints) {
    waitForNoTooltip();
    const StandaloneChart designed(createChart1);
    MeasurementChart& chart = designed.chart;
    chart.setReadout({{&chart, designed.series, " V"}});
    chart.show();
    QApplication::setActiveWindow(&chart);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&chart));
    chart.redrawNow();
    mouseMove(chart, chart.axisRect()->center());
    EXPECT_FALSE(QToolTip::isVisible());
    EXPECT_EQ(chart.readoutText(chart.axisRect()->center()), "");
}

}  // namespace

}  // namespace chart
