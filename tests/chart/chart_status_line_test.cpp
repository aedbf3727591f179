// SPDX-License-Identifier: GPL-3.0-or-later

// A status line on a chart: in a corner the curve and the cursors' box leave
// free, in the chart's images too, and gone with its text.
#include <QImage>
#include <QPainter>

#include <string>

#include "chart/chart_cursors.h"
#include "cursor_layer.h"
#include "shown_chart.h"
#include "status_line.h"

namespace chart {

namespace {

// Finds the line by its type among the children of the "overlay" layer, and returns null when
// there is none. The tests dereference the result at once, so they call it only after
// setStatusLine() has been given a text.
const StatusLine* statusLineOf(const MeasurementChart& chart) {
    for (QCPLayerable* layerable : chart.layer(QStringLiteral("overlay"))->children())
        if (auto* line = dynamic_cast<const StatusLine*>(layerable))
            return line;
    return nullptr;
}

// The same search on the "legend" layer, where the box of the cursors is drawn. The caller uses it
// only in the cases that set a cursor.
const CursorLayer* cursorLayerOf(const MeasurementChart& chart) {
    for (QCPLayerable* layerable : chart.layer(QStringLiteral("legend"))->children())
        if (auto* layer = dynamic_cast<const CursorLayer*>(layerable))
            return layer;
    return nullptr;
}

// A gap of less than 8 pixels to the top or left edge counts as touching it; anything else reads
// as bottom or right. A box 5 pixels below the top and 300 from the left is "top right", and one
// adrift in the middle would read "bottom right", so the name alone doesn't prove that the box
// sits in a corner.
std::string cornerOf(const QRect& box, const QRect& area) {
    return std::string(box.top() - area.top() < 8 ? "top " : "bottom ") +
           (box.left() - area.left() < 8 ? "left" : "right");
}

TEST(ChartStatusLine, TakesACornerTheCurveAndTheCursorsBoxLeaveFree) {
    struct Case {
        const char* what;
        double level;  // of the curve, in volts
        bool cursors;
        const char* expected;
    };
    const Case cases[] = {
        {"a curve along the bottom", 0.5, false, "top left"},
        {"a curve along the top", 4.5, false, "bottom left"},
        {"the cursors' box at the top left", 0.5, true, "top right"},
        {"the cursors' box at the bottom left", 4.5, true, "bottom right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownChart shown;
        // ChartCursors links a voltage and a degree chart, so it needs this second one although
        // only the voltage chart is examined.
        MeasurementChart degrees("Pengukuran Dalam Derajat", -40, 80);
        const int series2 = degrees.addSeries("Series2", Qt::red, &shown.designed.plotted.degrees());
        ChartCursors cursors(shown.designed.plotted, {&shown.chart, shown.series1}, {&degrees, series2});
        // Leaves the flat curve at the level of the case as the only one plotted.
        shown.designed.clear();
        for (int x = 0; x <= 100; ++x)
            shown.designed.append(x, c.level);
        if (c.cursors)
            cursors.set(ChartCursors::Cursor::A, 50);
        shown.chart.setStatusLine(QStringLiteral("ttyUSB0 · 12 readings · 0:00:05 · recording"));
        shown.chart.redrawNow();
        const QRect area = shown.chart.axisRect()->rect();
        const QRect box = statusLineOf(shown.chart)->boxRect();
        // Stops here without a box: a null rectangle intersects nothing, so the check against the
        // cursors' box would pass for no reason.
        ASSERT_FALSE(box.isEmpty());
        EXPECT_TRUE(area.contains(box));
        EXPECT_EQ(cornerOf(box, area), c.expected);
        if (c.cursors) {
            EXPECT_FALSE(box.intersects(cursorLayerOf(shown.chart)->boxRect()));
        }
    }
}

TEST(ChartStatusLine, ShowsItsLinesOnTheChartAndInItsImagesAndGoesWithItsText) {
    ShownChart shown;
    shown.chart.setStatusLine(QStringLiteral("ttyUSB0 · 12 readings\nwaiting"));
    shown.chart.redrawNow();
    const QRect box = statusLineOf(shown.chart)->boxRect();
    const QFontMetrics metrics(shown.chart.font());
    EXPECT_GT(box.height(), metrics.height());  // two lines, in type a little smaller
    // Its text is drawn inside its frame, on the screen and into an image.
    const auto inkInside = [&box](const QImage& image) {
        // Counts dark pixels, leaving out a margin for the frame: a box from X 10 to 60 is read
        // from 12 to 58. Pure red has a grey of 87 and counts too, so a red curve through the box
        // would be taken for text.
        int ink = 0;
        for (int x = box.left() + 2; x < box.right() - 1; ++x)
            for (int y = box.top() + 2; y < box.bottom() - 1; ++y)
                ink += qGray(image.pixel(x, y)) < 96;
        return ink;
    };
    EXPECT_GT(inkInside(shown.chart.grab().toImage()), 20);
    // As large as the chart on the screen, so that the box found there marks the same place in the
    // image. The white fill matters because a new QImage holds undefined pixels.
    QImage image(shown.chart.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is read.
        QCPPainter painter(&image);
        shown.chart.drawInto(painter, shown.chart.size());
    }
    EXPECT_GT(inkInside(image), 20);

    shown.chart.setStatusLine({});
    shown.chart.redrawNow();
    EXPECT_TRUE(statusLineOf(shown.chart)->boxRect().isEmpty());
    // Looks where the text was: `box` is a copy taken before the text was cleared.
    EXPECT_EQ(inkInside(shown.chart.grab().toImage()), 0);
}

}  // namespace

}  // namespace chart
