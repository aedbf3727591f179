// SPDX-License-Identifier: GPL-3.0-or-later

#include <QCheckBox>

#include "window_test.h"

namespace {

using WindowExtremeHeader = WindowTest;

// Loads a header whose lowest point is so large that neighbouring doubles lie 2 apart, and checks
// that the voltage axis still ends up with a finite, fully labelled set of ticks.
TEST_F(WindowExtremeHeader, HugeLowestPointIsDrawnWithItsVoltagesLabelled) {
    // 1e16 + 1 is no double: stepping the labels by 1 once never finished.
    click("CheckBox1");
    loadThroughDialog(writeFile("huge.txt", "1e16\n4\n0\n255\n"));
    ASSERT_TRUE(reports.empty());
    clickTab(1);
    auto* chart = child<chart::MeasurementChart>("Chart1");
    chart->redrawNow();

    EXPECT_EQ(pointCount("Chart1"), 2);
    const QVector<double> ticks = chart->yAxis->tickVector();
    ASSERT_GE(ticks.size(), 2);
    EXPECT_EQ(ticks.front(), 1e16);
    // Can be compared exactly, since 4 is a multiple of that spacing.
    EXPECT_EQ(ticks.back(), 1e16 + 4);
    EXPECT_EQ(chart->yAxis->tickVectorLabels().size(), ticks.size());
}

}  // namespace
