// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/chart_image.h"

#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "chart/chart_design.h"
#include "chart/measurement_chart.h"
#include "model/plot_model.h"
#include "temp_folder.h"

namespace {

// Slow waves of volts and degrees into `plotted`, whose charts are told.
void plot(model::PlotModel& plotted, std::initializer_list<DesignedChart> charts) {
    for (int i = 0; i < 3000; ++i)
        plotted.append(i, 3 + std::sin(i / 300.0), 20 + 30 * std::sin(i / 300.0));
    for (const DesignedChart& designed : charts)
        designed.chart->pointsChanged();
}

// A chart drawn into an image, never shown or drawn before, at its own size
// or another, looks as a chart of that size shown in the window.
TEST(ChartImage, NeverShownChartIsDrawnAsShownAtThatSize) {
    for (const QSize size : {QSize(521, 250), QSize(1042, 500), QSize(300, 150)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        model::PlotModel plotted;
        QWidget window;
        window.setFont(designFont());
        const DesignedChart shown = createChart1(&window, plotted);
        plot(plotted, {shown});
        shown.chart->resize(size);
        window.resize(size + QSize(10, 10));
        window.show();
        shown.chart->redrawNow();

        model::PlotModel drawnPlotted;
        QWidget hidden;
        hidden.setFont(designFont());
        const DesignedChart drawn = createChart1(&hidden, drawnPlotted);
        plot(drawnPlotted, {drawn});

        const QImage expected = shown.chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(expected.size(), size);
        // Text is smoothed differently on the screen's buffer: only pixels
        // far apart count, as where a label is missing or moved.
        const QImage image = chartImage(std::array{ChartPicture{drawn.chart, size}});
        int differ = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                differ += std::abs(qGray(image.pixel(x, y)) - qGray(expected.pixel(x, y))) > 160;
        EXPECT_LT(differ, 60);
    }
}

// The columns of `image` between rows `top` and `bottom` that are black in
// most of them: the plot area's frame, left and right (the legend's box and
// the labels are far shorter, the grid dotted grey).
std::vector<int> frameColumns(const QImage& image, int top, int bottom) {
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        int black = 0;
        for (int y = top; y < bottom; ++y)
            black += image.pixelColor(x, y) == QColor(Qt::black);
        if (black > (bottom - top) / 2)
            columns.push_back(x);
    }
    return columns;
}

// Two charts in one picture: one sample lies at the same x in both, whatever
// their widths and their value labels' widths.
TEST(ChartImage, ChartsOneAboveTheOtherHaveTheirPlotAreasLinedUp) {
    for (const QSize size : {QSize(), QSize(600, 300)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        model::PlotModel plotted;
        QWidget form;
        form.setFont(designFont());
        const DesignedChart voltage = createChart1(&form, plotted);
        const DesignedChart degrees = createChart2(&form, plotted);
        plot(plotted, {voltage, degrees});
        // Twice the window's sizes, as --export draws them unless told.
        const std::array pictures{
            ChartPicture{voltage.chart, size.isValid() ? size : voltage.chart->size() * 2},
            ChartPicture{degrees.chart, size.isValid() ? size : degrees.chart->size() * 2},
        };
        const QImage image = chartImage(pictures);
        const int split = pictures[0].size.height();
        const std::vector<int> above = frameColumns(image, 0, split);
        const std::vector<int> below = frameColumns(image, split, image.height());
        ASSERT_EQ(above.size(), 2u);
        EXPECT_EQ(above, below);
    }
}

// An SVG names fonts by family: the families drawn with, not those of the
// design that were substituted, so another viewer draws what was drawn.
TEST(ChartImage, SvgNamesTheFontsTheTextWasDrawnWith) {
    model::PlotModel plotted;
    QWidget form;
    form.setFont(designFont());
    const DesignedChart drawn = createChart1(&form, plotted);
    plot(plotted, {drawn});
    const TempFolder folder;
    const QString path = QString::fromStdString(folder.file("chart.svg"));
    writeChartImage(path, std::array{ChartPicture{drawn.chart, QSize(521, 250)}});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    static const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
    QStringList named;
    for (const QRegularExpressionMatch& match : family.globalMatch(svg))
        if (!named.contains(match.captured(1)))
            named << match.captured(1);
    const QString title = QFontInfo(QFont(QStringLiteral("Comic Sans MS"))).family();
    EXPECT_TRUE(named.contains(title)) << named.join(", ").toStdString();
    for (const QString& name : named)
        EXPECT_EQ(QFontInfo(QFont(name)).family(), name) << "a family drawn with another";
}

}  // namespace
