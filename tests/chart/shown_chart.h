// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>

#include "chart/measurement_chart.h"
#include "standalone_chart.h"

namespace chart {

// Chart1 as designed, holding X 0..100 with values inside 0..5, and the mouse
// and keys as a user works them on it.
struct ShownChart {
    StandaloneChart designed{createChart1};
    MeasurementChart& chart = designed.chart;
    int series1 = designed.series;

    ShownChart() {
        for (int x = 0; x <= 100; ++x)
            designed.append(x, x / 20.0);
        chart.show();
        chart.redrawNow();
    }
    // The value limits set to `minimum` .. `maximum`, however extreme, on a
    // chart wide enough for labels of 309 digits.
    void setExtremeValueLimits(double minimum, double maximum) {
        chart.setValueMaximum(std::max(maximum, 0.0));
        chart.setValueMinimum(minimum);
        chart.setValueMaximum(maximum);
        chart.resize(8000, 250);
        chart.redrawNow();
    }
    // A place in the plot area, as fractions of its width and height from its
    // top-left corner.
    QPoint at(double across, double down) const {
        const QRect area = chart.axisRect()->rect();
        return {area.left() + qRound(across * area.width()), area.top() + qRound(down * area.height())};
    }
    void drag(Qt::MouseButton button, QPoint from, QPoint to) {
        QTest::mousePress(&chart, button, Qt::NoModifier, from);
        QTest::mouseMove(&chart, (from + to) / 2);
        QTest::mouseMove(&chart, to);
        QTest::mouseRelease(&chart, button, Qt::NoModifier, to);
        chart.redrawNow();
    }
    // Turns the wheel by `notches` (positive: away from the user).
    void wheel(QPoint position, int notches, Qt::KeyboardModifiers modifiers = {}) {
        QWheelEvent event(position, chart.mapToGlobal(position), QPoint(), QPoint(0, notches * 120),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&chart, &event);
        chart.redrawNow();
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&chart, key, modifiers);
        chart.redrawNow();
    }
    void expectScales(QCPRange bottom, QCPRange value, const char* name) const {
        // Within a pixel and a half of the unzoomed chart.
        const QRect area = chart.axisRect()->rect();
        const double bottomTolerance = 1.5 * 100 / area.width();
        const double valueTolerance = 1.5 * 5 / area.height();
        EXPECT_NEAR(chart.xAxis->range().lower, bottom.lower, bottomTolerance) << name;
        EXPECT_NEAR(chart.xAxis->range().upper, bottom.upper, bottomTolerance) << name;
        EXPECT_NEAR(chart.valueMinimum(), value.lower, valueTolerance) << name;
        EXPECT_NEAR(chart.valueMaximum(), value.upper, valueTolerance) << name;
    }
};

}  // namespace chart
