// SPDX-License-Identifier: GPL-3.0-or-later

#include <QCheckBox>

#include <algorithm>
#include <string>

#include "window_test.h"

namespace {

using WindowExtremeHeader = WindowTest;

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
    EXPECT_EQ(ticks.back(), 1e16 + 4);
    const QVector<QString> labels = chart->yAxis->tickVectorLabels();
    EXPECT_EQ(labels.size(), ticks.size());
    EXPECT_EQ(std::adjacent_find(labels.begin(), labels.end()), labels.end()) << "labels alike";
}

TEST_F(WindowExtremeHeader, ExtremeHeadersLeaveTheVoltagePlotAreaUsable) {
    // Labels of 300 digits once took all of the chart's width.
    struct Case {
        const char* lowest;
        const char* range;
    };
    const Case cases[] = {
        {"1e300", "1e300"}, {"-1e300", "1e300"}, {"1e20", "1e20"}, {"0", "5"}, {"1e-300", "1e-300"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lowest) + " over " + c.range);
        // A window of its own: a Load keeps the axis' room for earlier values.
        form = std::make_unique<AnsweredForm>();
        form->show();
        click("CheckBox1");
        load(writeFile("extreme.txt", std::string(c.lowest) + "\n" + c.range + "\n0\n255\n"));
        ASSERT_TRUE(reports.empty());
        clickTab(1);
        auto* chart = child<chart::MeasurementChart>("Chart1");
        chart->redrawNow();
        EXPECT_EQ(pointCount("Chart1"), 2);
        EXPECT_GE(chart->axisRect()->width() * 3, chart->width());
        EXPECT_GE(chart->axisRect()->height() * 2, chart->height());
        EXPECT_FALSE(chart->yAxis->tickVectorLabels().isEmpty());
    }
}

}  // namespace
