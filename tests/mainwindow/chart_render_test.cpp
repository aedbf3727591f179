/*
 * Renders a MeasurementChart and examines the result, by pixels in the first test and by counting
 * replots in the second. The first grabs the chart as an image and uses the chart's own axes to
 * find where the line should run. The second appends points to a hidden and then a shown chart and
 * counts afterReplot signals.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include "mainwindow/measurement_chart.h"

namespace {

// A place outside the image counts as not having the colour, so pixelColor is not asked for an
// invalid position.
bool isColour(const QImage& image, int x, int y, QColor colour) {
    return image.rect().contains(x, y) && image.pixelColor(x, y) == colour;
}

// Allows one pixel up or down, since rounding the coordinate and drawing the line may settle on
// neighbouring rows.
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
    // The red points (0, 1) and (10, 4) give 1 + 0.3 * X, so 2.5 at X 5. With both limits at 2 the
    // line is looked for at 2 instead, whatever the values are.
    const Case cases[] = {
        {"fixed limits", 0, 5, [](double x) { return 1 + 0.3 * x; }},
        {"equal limits draw at the middle", 2, 2, [](double) { return 2.0; }},
    };
    for (const Case& c : cases) {
        MeasurementChart chart("Pengukuran Dalam Tegangan", 0, 5);
        chart.setValueMaximum(c.valueMaximum);
        chart.setValueMinimum(c.valueMinimum);
        const int red = chart.addSeries("Series1", Qt::red);
        const int blue = chart.addSeries("Series3", Qt::blue);
        chart.resize(521, 250);
        chart.appendPoint(red, 0, 1);
        chart.appendPoint(red, 10, 4);
        chart.appendPoint(blue, 5, 2.5);
        chart.show();
        chart.redrawNow();
        const QImage image = chart.grab().toImage();

        // Runs from 0.5 to 9.5, which keeps the samples off the two ends of the line.
        for (double x = 0.5; x < 10; x += 0.5) {
            const int px = qRound(chart.xAxis->coordToPixel(x));
            const int py = qRound(chart.yAxis->coordToPixel(c.shownValue(x)));
            EXPECT_TRUE(nearColour(image, px, py, Qt::red)) << c.name << " at X " << x;
        }
        const QRect area = chart.axisRect()->rect();
        int bluePixels = 0;
        // The blue series has one point and so no segment to draw; a single pixel of pure blue in
        // the plot area fails the case.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                bluePixels += isColour(image, x, y, Qt::blue);
        EXPECT_EQ(bluePixels, 0) << c.name;
    }
}

TEST(ChartRender, AppendsRedrawAtTheScreensPaceAndAHiddenChartWhenShown) {
    MeasurementChart chart("Pengukuran Dalam Derajat", -40, 80);
    const int series = chart.addSeries("Series2", Qt::red);
    chart.resize(513, 297);
    // Without this the queued replot would reach the spy during the wait below and break the count
    // of 0 for the hidden chart.
    QCoreApplication::processEvents();  // QCustomPlot's own first replot, queued at its start
    QSignalSpy replots(&chart, &QCustomPlot::afterReplot);

    chart.appendPoint(series, 1, 20);
    QTest::qWait(50);
    EXPECT_EQ(replots.count(), 0) << "hidden";
    // No events are processed between this call and the count, so the redraw has to happen within
    // show() itself.
    chart.show();
    EXPECT_GE(replots.count(), 1) << "shown";

    // A 1 ms playback for 300 ms: at most one redraw (of up to three passes
    // while the layout settles) every 16 ms.
    replots.clear();
    QElapsedTimer elapsed;
    elapsed.start();
    for (int x = 2; elapsed.elapsed() < 300; ++x) {
        chart.appendPoint(series, x, x % 100);
        QTest::qWait(1);
    }
    EXPECT_GE(replots.count(), 1);
    // For 300 ms the bound is 3 * (18 + 1) = 57. It uses the time really taken, so a slow machine
    // raises it too.
    EXPECT_LE(replots.count(), 3 * (elapsed.elapsed() / 16 + 1));
}

}  // namespace
