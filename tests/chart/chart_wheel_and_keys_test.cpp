// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "chart/chart_design.h"
#include "chart/measurement_chart.h"
#include "shown_chart.h"

namespace chart {

namespace {

using Step = std::function<void(ShownChart&)>;

// The place is given as fractions of the plot area from its top left: on axes of 0..100 and 0..5,
// (0.25, 0.75) is X 25 and value 1.25, and 1.1 across lies beyond the right edge. Positive notches
// zoom in. The step captures by value, since it runs after this call has returned.
Step wheelAt(double across, double down, int notches, Qt::KeyboardModifiers modifiers = {}) {
    return [=](ShownChart& shown) { shown.wheel(shown.at(across, down), notches, modifiers); };
}

// The step sends the key to whichever chart it is later run on, so one table of cases can serve a
// fresh chart each time.
Step press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    return [=](ShownChart& shown) { shown.key(key, modifiers); };
}

// As the chart's menu restores.
void restoreScales(ShownChart& shown) {
    // Has the signature of a Step, so it can stand in the same lists as the wheel and key steps.
    shown.chart.restoreScales();
    shown.chart.redrawNow();
}

// Each case starts from 0..100 by 0..5 and names both axes' expected ranges, so a step that moves
// the wrong axis fails as well.
TEST(ChartWheelAndKeys, ZoomPanAndRestore) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        QCPRange bottom;
        QCPRange value;
    };
    // A notch or key in scales the span by 0.8, one out by 1.25, and the point zoomed around stays
    // in place. Around X 25 one notch gives 25 - 25 * 0.8 = 5 and 25 + 75 * 0.8 = 85; two scale by
    // 0.64, giving 9 and 73. Zooming out around 50 makes the span 125, from -12.5 to 112.5. An
    // arrow pans by a tenth of the span: 10 in X, 0.5 in value.
    const Case cases[] = {
        {"wheel zooms the bottom axis in around the mouse", {wheelAt(0.25, 0.5, 1)}, {5, 85}, {0, 5}},
        {"two notches at once", {wheelAt(0.25, 0.5, 2)}, {9, 73}, {0, 5}},
        {"wheel back zooms out", {wheelAt(0.5, 0.5, -1)}, {-12.5, 112.5}, {0, 5}},
        {"Ctrl+wheel zooms the value axis around the mouse",
         {wheelAt(0.5, 0.75, 1, Qt::ControlModifier)},
         {0, 100},
         {0.25, 4.25}},
        {"wheel off the plot area", {wheelAt(1.1, 0.5, 1)}, {0, 100}, {0, 5}},
        {"+ zooms the bottom axis in around its middle", {press(Qt::Key_Plus)}, {10, 90}, {0, 5}},
        {"= as +", {press(Qt::Key_Equal)}, {10, 90}, {0, 5}},
        {"- zooms out", {press(Qt::Key_Minus)}, {-12.5, 112.5}, {0, 5}},
        {"Ctrl++ zooms the value axis", {press(Qt::Key_Plus, Qt::ControlModifier)}, {0, 100}, {0.5, 4.5}},
        {"Ctrl+- zooms it out", {press(Qt::Key_Minus, Qt::ControlModifier)}, {0, 100}, {-0.625, 5.625}},
        {"right pans to higher X", {press(Qt::Key_Right)}, {10, 110}, {0, 5}},
        {"left pans to lower X", {press(Qt::Key_Left)}, {-10, 90}, {0, 5}},
        {"up pans to higher values", {press(Qt::Key_Up)}, {0, 100}, {0.5, 5.5}},
        {"down pans to lower values", {press(Qt::Key_Down)}, {0, 100}, {-0.5, 4.5}},
        {"Home restores",
         {wheelAt(0.3, 0.3, 3), press(Qt::Key_Up), press(Qt::Key_Minus), press(Qt::Key_Home)},
         {0, 100},
         {0, 5}},
        {"Escape restores",
         {press(Qt::Key_Plus, Qt::ControlModifier), press(Qt::Key_Left), press(Qt::Key_Escape)},
         {0, 100},
         {0, 5}},
        {"restoreScales() restores", {press(Qt::Key_Down), restoreScales}, {0, 100}, {0, 5}},
    };
    for (const Case& c : cases) {
        ShownChart shown;
        for (const Step& step : c.steps)
            step(shown);
        shown.expectScales(c.bottom, c.value, c.name);
    }
}

// An untouched bottom axis grows with the points; once zoomed or panned it stays put until
// restored.
TEST(ChartWheelAndKeys, ZoomAndPanFixTheBottomAxisUntilRestored) {
    struct Case {
        const char* name;
        Step zoomOrPan;
        QCPRange fixed;
        Step restore;
    };
    const Case cases[] = {
        {"wheel, Home", wheelAt(0.5, 0.5, 1), {10, 90}, press(Qt::Key_Home)},
        {"arrow, Escape", press(Qt::Key_Right), {10, 110}, press(Qt::Key_Escape)},
        {"+, restoreScales()", press(Qt::Key_Plus), {10, 90}, restoreScales},
    };
    for (const Case& c : cases) {
        ShownChart shown;
        c.zoomOrPan(shown);
        // X 200 lies outside every fixed range, so an axis still following the points would show
        // it. The value 1 is within 0..5 and gives the value axis no reason to move.
        shown.designed.append(200, 1);
        shown.chart.redrawNow();
        shown.expectScales(c.fixed, {0, 5}, c.name);
        c.restore(shown);
        // Restoring brings back the whole range of the points as it is now, 0..200, not the 0..100
        // from before the zoom.
        shown.expectScales({0, 200}, {0, 5}, c.name);
    }
}

// The labels of an untouched chart serve as the reference for the axis that a zoom or pan should
// leave alone.
TEST(ChartWheelAndKeys, TheAxisLeftAsItWasKeepsItsLabels) {
    ShownChart unzoomed;
    const QVector<QString> bottomLabels = unzoomed.chart.xAxis->tickVectorLabels();
    const QVector<QString> valueLabels = unzoomed.chart.yAxis->tickVectorLabels();
    struct Case {
        const char* name;
        Step zoomOrPan;
        // Selects the axis to compare, which is the other one: when the bottom axis moves, the
        // value axis must keep its labels.
        bool bottomMoves;
    };
    const Case cases[] = {
        {"bottom axis zoomed", wheelAt(0.5, 0.5, 1), true},
        {"bottom axis panned", press(Qt::Key_Left), true},
        {"value axis zoomed", press(Qt::Key_Plus, Qt::ControlModifier), false},
    };
    for (const Case& c : cases) {
        ShownChart shown;
        c.zoomOrPan(shown);
        if (c.bottomMoves)
            EXPECT_EQ(shown.chart.yAxis->tickVectorLabels(), valueLabels) << c.name;
        else
            EXPECT_EQ(shown.chart.xAxis->tickVectorLabels(), bottomLabels) << c.name;
    }
}

// Qt hands a key event that a widget ignores on to its parent. Escape and Home are therefore
// accepted only when there is a zoom to undo; otherwise a window around the chart can still act on
// them.
TEST(ChartWheelAndKeys, KeysNotForTheChartGoOnToItsParent) {
    struct Case {
        const char* name;
        bool zoomed;
        Qt::Key key;
        bool accepted;
    };
    const Case cases[] = {
        {"Escape with nothing to restore", false, Qt::Key_Escape, false},
        {"Home with nothing to restore", false, Qt::Key_Home, false},
        {"Escape that restores", true, Qt::Key_Escape, true},
        {"a letter", true, Qt::Key_A, false},
        {"+", false, Qt::Key_Plus, true},
        {"an arrow", false, Qt::Key_Left, true},
    };
    for (const Case& c : cases) {
        ShownChart shown;
        if (c.zoomed)
            shown.key(Qt::Key_Plus);
        // Built here and sent directly, so that the accepted flag can be read afterwards.
        // sendEvent() returns only once the event has been handled, which lets it live on the
        // stack.
        QKeyEvent event(QEvent::KeyPress, c.key, Qt::NoModifier);
        QApplication::sendEvent(&shown.chart, &event);
        EXPECT_EQ(event.isAccepted(), c.accepted) << c.name;
    }
}

TEST(ChartWheelAndKeys, AClickFocusesTheChartWhichTabPassesBy) {
    // Declared before the window, so it is destroyed after the window and the chart created in it.
    const model::PlotModel plotted;
    QWidget window;
    // Tab follows the order in which the widgets are created, so the chart has to be created
    // between the two buttons for the test to show that Tab skips it.
    auto* before = new QPushButton("Before", &window);
    MeasurementChart* chart = createChart1(&window, plotted).chart;
    auto* after = new QPushButton("After", &window);
    chart->setGeometry(0, 30, 521, 250);
    after->move(0, 290);
    window.resize(530, 330);
    window.show();
    QApplication::setActiveWindow(&window);
    // Keyboard focus exists only in the active window; without this wait focusWidget() could be
    // null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    chart->redrawNow();

    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, chart->axisRect()->center());
    EXPECT_EQ(QApplication::focusWidget(), chart);
    // Up raises the value axis, so a minimum above 0 shows that the key reached the chart through
    // the focus the click gave it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_GT(chart->valueMinimum(), 0);
}

// Guards the arithmetic at both ends of the doubles: spans and sums that overflow to infinity, and
// spans so small that both limits round to the same number.
TEST(ChartWheelAndKeys, ZoomAndPanNeverTakeALimitPastTheDoubles) {
    constexpr double largest = std::numeric_limits<double>::max();
    struct Case {
        const char* name;
        double valueMinimum;
        double valueMaximum;
        std::vector<Step> steps;
    };
    // From -largest to largest even the span overflows. At the other end, 40 steps of ten notches
    // would scale 0..100 by 0.8 to the power 400, to about 1e-37, while neighbouring doubles near
    // X 90 are some 1e-14 apart.
    const Case cases[] = {
        {"zoom out of the widest axis", -largest, largest, {press(Qt::Key_Minus, Qt::ControlModifier)}},
        {"pan up from near the largest", 1e308, largest, {press(Qt::Key_Up)}},
        {"wheel out near the lowest", -largest, -1e308, {wheelAt(0.5, 0.1, -3, Qt::ControlModifier)}},
        {"zoom in past the doubles' spacing, off the middle", 0, 5,
         std::vector<Step>(40, wheelAt(0.9, 0.5, 10))},
    };
    for (const Case& c : cases) {
        ShownChart shown;
        shown.setExtremeValueLimits(c.valueMinimum, c.valueMaximum);
        for (const Step& step : c.steps)
            step(shown);
        const Limits value{shown.chart.valueMinimum(), shown.chart.valueMaximum()};
        for (const Limits limits : {shown.chart.visibleXRange(), value}) {
            EXPECT_TRUE(std::isfinite(limits.minimum) && std::isfinite(limits.maximum)) << c.name;
            // Strictly less: equal limits would be finite too, but leave an axis without a span.
            EXPECT_LT(limits.minimum, limits.maximum) << c.name;
        }
    }
}

}  // namespace

}  // namespace chart
