// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QRubberBand>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "chart/measurement_chart.h"
#include "measurement/failure.h"
#include "shown_chart.h"

namespace chart {

namespace {

// Mouse gestures are played on a shown chart and the resulting scales compared. A left drag down
// and to the right zooms into its rectangle, another left drag restores, and a right drag pans.
// Positions are fractions of the plot area, measured from its top left corner, so the cases hold
// for any chart size; values run upwards, so a small vertical fraction means a high value. Unless
// limits are set, the scales start at 0 to 100 along the bottom and 0 to 5 for the values.
struct Drag {
    Qt::MouseButton button;
    QPointF from;  // fractions of the plot area
    QPointF to;
};

// Keeps the middle half of both axes: 0..100 becomes 25..75 and 0..5 becomes 1.25..3.75. Repeated,
// it halves the ranges again.
const Drag zoomIntoMiddle{Qt::LeftButton, {0.25, 0.25}, {0.75, 0.75}};

TEST(ChartMouse, DragsZoomRestoreAndPan) {
    struct Case {
        const char* name;
        std::vector<Drag> drags;
        QCPRange bottom;
        QCPRange value;
    };
    // Panning moves the scales against the mouse: a tenth of the width to the right takes 10 off
    // the bottom axis, and a tenth of the height upwards takes 0.5 off the values. The short drag
    // covers 0.4 of the height but only 0.01 of the width, and one short side is enough to make it
    // a restore.
    const Case cases[] = {
        {"zoom into the rectangle", {zoomIntoMiddle}, {25, 75}, {1.25, 3.75}},
        {"drag up and left restores",
         {zoomIntoMiddle, {Qt::LeftButton, {0.75, 0.75}, {0.25, 0.25}}},
         {0, 100},
         {0, 5}},
        {"drag down-right but too short restores",
         {zoomIntoMiddle, {Qt::LeftButton, {0.2, 0.2}, {0.21, 0.6}}},
         {0, 100},
         {0, 5}},
        {"restore without zoom changes nothing",
         {{Qt::LeftButton, {0.6, 0.6}, {0.3, 0.3}}},
         {0, 100},
         {0, 5}},
        {"right drag pans with the mouse",
         {{Qt::RightButton, {0.5, 0.5}, {0.6, 0.4}}},
         {-10, 90},
         {-0.5, 4.5}},
        {"restore after pan and zoom",
         {{Qt::RightButton, {0.5, 0.5}, {0.6, 0.4}},
          zoomIntoMiddle,
          {Qt::LeftButton, {0.8, 0.8}, {0.1, 0.9}}},
         {0, 100},
         {0, 5}},
        {"right drag from outside the plot area",
         {{Qt::RightButton, {-0.05, 0.5}, {0.5, 0.5}}},
         {0, 100},
         {0, 5}},
    };
    for (const Case& c : cases) {
        ShownChart shown;
        // The drags of a case build on each other, so their order matters.
        for (const Drag& drag : c.drags)
            shown.drag(drag.button, shown.at(drag.from.x(), drag.from.y()),
                       shown.at(drag.to.x(), drag.to.y()));
        shown.expectScales(c.bottom, c.value, c.name);
    }
}

TEST(ChartMouse, ZoomRectangleShowsOnlyWhereReleasingWouldZoom) {
    ShownChart shown;
    const QPoint start = shown.at(0.2, 0.2);
    struct Case {
        const char* name;
        QPoint offset;  // from the press, in pixels
        bool shows;
    };
    // One drag with the button held passes through these offsets in turn, so the rectangle must
    // also hide and come back. Both sides have to exceed 16 pixels: 16 by 16 shows nothing, 17 by
    // 17 does.
    const Case cases[] = {
        {"wide and flat", {200, 10}, false},       {"tall and narrow", {10, 100}, false},
        {"16 pixels both ways", {16, 16}, false},  {"down and to the right", {40, 30}, true},
        {"up and to the left", {-40, -30}, false}, {"down and to the right again", {17, 17}, true},
    };
    QTest::mousePress(&shown.chart, Qt::LeftButton, Qt::NoModifier, start);
    for (const Case& c : cases) {
        QTest::mouseMove(&shown.chart, start + c.offset);
        const auto* band = shown.chart.findChild<QRubberBand*>();
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(band->isVisible(), c.shows) << c.name;
        if (c.shows) {
            // QRect built from two points includes both corners, so an offset of 40 by 30 gives a
            // rectangle of 41 by 31 pixels.
            EXPECT_EQ(band->geometry(), QRect(start, start + c.offset)) << c.name;
        }
    }
    // Released at the last offset, where the rectangle is showing, so this also checks that a
    // completed zoom hides it.
    QTest::mouseRelease(&shown.chart, Qt::LeftButton, Qt::NoModifier, start + cases[5].offset);
    EXPECT_FALSE(shown.chart.findChild<QRubberBand*>()->isVisible());
}

TEST(ChartMouse, ZoomedAxesShowTwoLabelsAtLeastAndRestoredOnesTheirOwnSteps) {
    struct Case {
        const char* name;
        std::vector<Drag> drags;
    };
    // Fractions 0.3 to 0.5 of the height are the values 3.5 down to 2.5. Six halvings bring 100
    // samples down to 100 / 64, about 1.56.
    const Case cases[] = {
        {"value axis about 1 V wide", {{Qt::LeftButton, {0.25, 0.3}, {0.75, 0.5}}}},
        {"bottom axis about 1.5 samples wide", std::vector<Drag>(6, zoomIntoMiddle)},
    };
    for (const Case& c : cases) {
        ShownChart shown;
        for (const Drag& drag : c.drags)
            shown.drag(drag.button, shown.at(drag.from.x(), drag.from.y()),
                       shown.at(drag.to.x(), drag.to.y()));
        for (const QCPAxis* axis : {shown.chart.xAxis, shown.chart.yAxis}) {
            const QVector<double> ticks = axis->tickVector();
            EXPECT_GE(ticks.size(), 2) << c.name;
            for (double tick : ticks)
                EXPECT_TRUE(axis->range().contains(tick)) << c.name << ": " << tick;
        }
        shown.drag(Qt::LeftButton, shown.at(0.5, 0.5), shown.at(0.4, 0.4));
        EXPECT_EQ(shown.chart.yAxis->tickVectorLabels(), (QVector<QString>{"0", "1", "2", "3", "4", "5"}))
            << c.name;
    }
}

TEST(ChartMouse, ZoomFixesTheBottomAxisUntilRestored) {
    ShownChart shown;
    shown.drag(zoomIntoMiddle.button, shown.at(0.25, 0.25), shown.at(0.75, 0.75));
    // X = 200 lies beyond the zoomed range and must not move it, yet it counts after the restore,
    // which goes to 0..200 and not back to the 0..100 from before.
    shown.designed.append(200, 1);
    shown.expectScales({25, 75}, {1.25, 3.75}, "zoomed");
    shown.drag(Qt::LeftButton, shown.at(0.5, 0.5), shown.at(0.4, 0.4));
    shown.expectScales({0, 200}, {0, 5}, "restored");
}

TEST(ChartMouse, WhileZoomedTheLimitsAreTheZoomedOnesAndRestoreUndoesTheirChanges) {
    ShownChart shown;
    shown.drag(zoomIntoMiddle.button, shown.at(0.25, 0.25), shown.at(0.75, 0.75));
    EXPECT_THROW(shown.chart.setValueMinimum(4), measurement::Failure);  // above the zoomed 3.75
    // Accepted, as 3 lies above the zoomed minimum of 1.25. The restore drops it and returns to 5,
    // the maximum from before the zoom.
    shown.chart.setValueMaximum(3);
    shown.expectScales({25, 75}, {1.25, 3}, "changed while zoomed");
    shown.drag(Qt::LeftButton, shown.at(0.5, 0.5), shown.at(0.4, 0.4));
    shown.expectScales({0, 100}, {0, 5}, "restored");
}

}  // namespace

}  // namespace chart

namespace chart {

namespace {

TEST(ChartMouse, GesturesThatWouldPassTheLargestDoubleLeaveTheScales) {
    constexpr double largest = std::numeric_limits<double>::max();
    struct Case {
        const char* name;
        double valueMinimum;
        double valueMaximum;
        Drag drag;
        bool moves;
    };
    // The limits 1e308 and about 1.8e308 lie 0.8e308 apart. Dragging down by 0.4 of the height
    // would put the maximum near 2.1e308, more than a double holds, while 0.05 upwards lowers both
    // limits. The zoom ends 0.8 of the height below the plot area, near -2.4e308.
    const Case cases[] = {
        {"pan up past the largest", 1e308, largest, {Qt::RightButton, {0.5, 0.5}, {0.5, 0.9}}, false},
        {"pan down from near the largest", 1e308, largest, {Qt::RightButton, {0.5, 0.5}, {0.5, 0.45}}, true},
        {"zoom past the lowest", -largest, -1e308, {Qt::LeftButton, {0.2, 0.2}, {0.8, 1.8}}, false},
    };
    for (const Case& c : cases) {
        ShownChart shown;
        shown.setExtremeValueLimits(c.valueMinimum, c.valueMaximum);
        // In an empty plot area the fractions would fall together, and the drags would prove
        // nothing.
        ASSERT_FALSE(shown.chart.axisRect()->rect().isEmpty()) << c.name;
        shown.drag(c.drag.button, shown.at(c.drag.from.x(), c.drag.from.y()),
                   shown.at(c.drag.to.x(), c.drag.to.y()));
        const double minimum = shown.chart.valueMinimum();
        const double maximum = shown.chart.valueMaximum();
        EXPECT_TRUE(std::isfinite(minimum) && std::isfinite(maximum) && minimum < maximum) << c.name;
        // A pan shifts both limits, so the minimum alone tells whether the gesture took effect.
        EXPECT_EQ(minimum != c.valueMinimum, c.moves) << c.name;
        EXPECT_FALSE(shown.chart.yAxis->tickVector().empty()) << c.name;
    }
}

}  // namespace

}  // namespace chart
