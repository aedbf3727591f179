// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/chart_image.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>

#include "chart/chart_design.h"
#include "chart/measurement_chart.h"

namespace {

void plot(const DesignedChart& designed) {
    for (int i = 0; i < 3000; ++i)
        designed.chart->append(designed.series, i, 3 + std::sin(i / 300.0));
}

// A chart drawn into an image, never shown or drawn before, at its own size
// or another, looks as a chart of that size shown in the window.
TEST(ChartImage, NeverShownChartIsDrawnAsShownAtThatSize) {
    for (const QSize size : {QSize(521, 250), QSize(1042, 500), QSize(300, 150)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        QWidget window;
        window.setFont(designFont());
        const DesignedChart shown = createChart1(&window);
        plot(shown);
        shown.chart->resize(size);
        window.resize(size + QSize(10, 10));
        window.show();
        shown.chart->redrawNow();

        QWidget hidden;
        hidden.setFont(designFont());
        const DesignedChart drawn = createChart1(&hidden);
        plot(drawn);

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

}  // namespace
