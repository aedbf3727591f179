// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "chart/chart_design.h"
#include "chart/measurement_chart.h"
#include "measurement/conversion_table.h"
#include "model/plot_model.h"
#include "standalone_chart.h"

namespace chart {

namespace {

bool isColour(const QImage& image, int x, int y, QColor colour) {
    return image.rect().contains(x, y) && image.pixelColor(x, y) == colour;
}

bool nearColour(const QImage& image, int x, int y, QColor colour) {
    return isColour(image, x, y - 1, colour) || isColour(image, x, y, colour) ||
           isColour(image, x, y + 1, colour);
}

TEST(ChartRender, RedLineRunsThroughItsPointsAndALonePointDrawsNothing) {
    struct Case {
        const char* name;
        double valueMinimum;
        double valueMaximum;
        std::function<double(double)> shownValue;  // where the line runs, for X in 0..10
    };
    const Case cases[] = {
        {"fixed limits", 0, 5, [](double x) { return 1 + 0.3 * x; }},
        {"equal limits draw at the middle", 2, 2, [](double) { return 2.0; }},
    };
    for (const Case& c : cases) {
        StandaloneChart designed(createChart1);
        MeasurementChart& chart = designed.chart;
        chart.setValueMaximum(c.valueMaximum);
        chart.setValueMinimum(c.valueMinimum);
        // Series3, blue, draws no curve.
        designed.append(0, 1);
        designed.append(10, 4);
        chart.show();
        chart.redrawNow();
        const QImage image = chart.grab().toImage();

        for (double x = 0.5; x < 10; x += 0.5) {
            const int px = qRound(chart.xAxis->coordToPixel(x));
            const int py = qRound(chart.yAxis->coordToPixel(c.shownValue(x)));
            EXPECT_TRUE(nearColour(image, px, py, Qt::red)) << c.name << " at X " << x;
        }
        const QRect area = chart.axisRect()->rect();
        int bluePixels = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                bluePixels += isColour(image, x, y, Qt::blue);
        EXPECT_EQ(bluePixels, 0) << c.name;
    }
}

TEST(ChartRender, ValuesFarOffTheAxisDrawTheirLinesOffTheFrame) {
    // From the value at X 5 the line to a value at X 0 beyond the pixels'
    // range runs off the frame all but upright.
    struct Case {
        const char* name;
        double y0;
        double nearY;  // a value the line passes next to X 5
    };
    const Case cases[] = {{"above", 1e308, 4}, {"below", -1e308, 0.5}};
    for (const Case& c : cases) {
        StandaloneChart designed(createChart1);
        MeasurementChart& chart = designed.chart;
        designed.append(0, c.y0);
        designed.append(5, 2.5);
        designed.append(10, 1);
        chart.show();
        chart.redrawNow();
        const QImage image = chart.grab().toImage();
        const int px = qRound(chart.xAxis->coordToPixel(5));
        const int py = qRound(chart.yAxis->coordToPixel(c.nearY));
        bool drawn = false;
        for (int x = px - 1; x <= px + 1; ++x)
            drawn = drawn || nearColour(image, x, py, Qt::red);
        EXPECT_TRUE(drawn) << c.name;
    }
}

TEST(ChartRender, AppendsRedrawAtTheScreensPaceAndAHiddenChartWhenShown) {
    StandaloneChart designed(createChart2);
    MeasurementChart& chart = designed.chart;
    QCoreApplication::processEvents();  // QCustomPlot's own first replot, queued at its start
    QSignalSpy replots(&chart, &MeasurementChart::redrawn);

    designed.append(1, 20);
    QTest::qWait(50);
    EXPECT_EQ(replots.count(), 0) << "hidden";
    chart.show();
    EXPECT_GE(replots.count(), 1) << "shown";

    // A 1 ms playback for 300 ms: at most one redraw (of up to three passes
    // while the layout settles) every 16 ms.
    replots.clear();
    QElapsedTimer elapsed;
    elapsed.start();
    for (int x = 2; elapsed.elapsed() < 300; ++x) {
        designed.append(x, x % 100);
        QTest::qWait(1);
    }
    EXPECT_GE(replots.count(), 1);
    EXPECT_LE(replots.count(), 3 * (elapsed.elapsed() / 16 + 1));
}

TEST(ChartRender, DenseLineShowsEachColumnsPointsFromLowestToHighestAndNothingElse) {
    // As drawing every point would: in each pixel column the span of the
    // points drawn there, and the lines joining them to the neighbouring
    // columns, within a pixel.
    struct Case {
        const char* name;
        int count;
    };
    const Case cases[] = {{"hundreds of points a column", 100'000}, {"a few points a column", 1'200}};
    for (const Case& c : cases) {
        StandaloneChart designed(createChart1);
        MeasurementChart& chart = designed.chart;
        // Loaded as a file is: readings of 0..255 under a 0..5 V header.
        const measurement::ConversionTable header(5.0, 0.0);
        const measurement::LowByteTable& volts = header.volts();
        std::vector<std::uint8_t> readings(c.count);
        for (int i = 0; i < c.count; ++i) {
            const double y =
                2.5 + 1.5 * std::sin(i * 12.0 / c.count) + 0.5 * std::sin(i * 0.7) * std::sin(i * 0.031);
            readings[i] = std::uint8_t(std::lround(y * 255 / 5));
        }
        designed.appendReadings(0, header, readings);
        chart.show();
        chart.redrawNow();
        const QImage image = chart.grab().toImage();

        struct Rows {
            int top;
            int bottom;
        };
        std::map<int, Rows> spans;  // by column
        for (int i = 0; i < c.count; ++i) {
            // The raster draws a point at the pixel its coordinates truncate to.
            const int column = int(std::floor(chart.xAxis->coordToPixel(i)));
            const int row = int(std::floor(chart.yAxis->coordToPixel(volts[readings[i]])));
            Rows& span = spans.try_emplace(column, Rows{row, row}).first->second;
            span = {std::min(span.top, row), std::max(span.bottom, row)};
        }
        const QRect area = chart.axisRect()->rect();
        int missing = 0;
        int stray = 0;
        for (int x = area.left() + 1; x <= area.right(); ++x) {  // the frame covers the first
            if (const auto own = spans.find(x); own != spans.end())
                for (int y = own->second.top + 1; y < own->second.bottom; ++y)
                    missing += !isColour(image, x, y, Qt::red);
            Rows near{area.bottom() + 2, area.top() - 2};
            for (int neighbour = x - 1; neighbour <= x + 1; ++neighbour)
                if (const auto span = spans.find(neighbour); span != spans.end())
                    near = {std::min(near.top, span->second.top), std::max(near.bottom, span->second.bottom)};
            for (int y = area.top(); y <= area.bottom(); ++y)
                stray += isColour(image, x, y, Qt::red) && (y < near.top - 1 || y > near.bottom + 1);
        }
        EXPECT_EQ(missing, 0) << c.name;
        EXPECT_EQ(stray, 0) << c.name;
    }
}

TEST(ChartRender, ALoneExtremeAmongMillionsShowsAtItsPlaceAtEveryZoom) {
    // The lowest and the highest point of every pixel column are drawn, so a
    // single reading of 255 and a single 0 among readings of 128 always show.
    const int count = 2'000'000;
    const int high = 700'321;
    const int low = 1'300'457;
    model::PlotModel plotted;
    MeasurementChart chart("Pengukuran Dalam Tegangan", -1, 6);
    chart.addSeries("Series1", Qt::red, &plotted.volts());
    chart.resize(521, 250);
    const measurement::ConversionTable header(5.0, 0.0);
    std::vector<std::uint8_t> readings(count, 128);
    readings[high] = 255;
    readings[low] = 0;
    plotted.appendReadings(0, header.volts(), header.degrees(), readings, nullptr);
    chart.pointsChanged();
    chart.show();
    chart.redrawNow();

    struct Case {
        const char* name;
        double from;  // the sample range zoomed into, none for the full view
        double to;
    };
    const Case cases[] = {
        {"full view", 0, 0},
        {"both inside a tenth", 650'000, 1'350'000},
        {"the high one at the left edge", high - 10.5, high + 5'000},
        {"the low one at the right edge", low - 40'000, low + 3.5},
        {"a few samples a pixel", high - 600, high + 900},
    };
    for (const Case& c : cases) {
        chart.restoreScales();
        chart.redrawNow();
        if (c.to > c.from) {
            // A zoom drag down and to the right over the whole value range.
            const QRect area = chart.axisRect()->rect();
            const QPoint from(qRound(chart.xAxis->coordToPixel(c.from)), area.top() + 1);
            const QPoint to(qRound(chart.xAxis->coordToPixel(c.to)), area.bottom() - 1);
            QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, from);
            QTest::mouseMove(&chart, to);
            QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, to);
            chart.redrawNow();
        }
        const QImage image = chart.grab().toImage();
        for (const auto& [index, volts] : {std::pair{high, 5.0}, std::pair{low, 0.0}}) {
            const double x = chart.xAxis->coordToPixel(index);
            if (x < chart.axisRect()->left() || x > chart.axisRect()->right())
                continue;  // zoomed away
            const int column = int(std::floor(x));
            const int row = int(std::floor(chart.yAxis->coordToPixel(volts)));
            bool shown = false;
            for (int dx = -1; dx <= 1; ++dx)
                shown = shown || nearColour(image, column + dx, row, Qt::red);
            EXPECT_TRUE(shown) << c.name << ": reading " << index;
        }
    }
}

}  // namespace

}  // namespace chart
