// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QWidget>

#include "chart/chart_scales.h"

namespace chart {
class MeasurementChart;
}  // namespace chart
namespace model {
class PlotModel;
}  // namespace model

// A chart of the design and the index on it of the series the measurement
// plots (Series1 or Series2).
struct DesignedChart {
    chart::MeasurementChart* chart;
    int series;
};

// The window's font, "MS Sans Serif" at 11 pixels. A chart takes its labels'
// and legend's font from its parent when it is created.
QFont designFont();

// The value axes' limits as designed: Chart1's until a Load sets them.
inline constexpr chart::Limits chart1ValueLimits{0, 5};
inline constexpr chart::Limits chart2ValueLimits{-40, 80};

// The window's two charts as designed, with their names, places and sizes,
// titles, value limits and series, over `plotted`, which must outlive them;
// the window and a headless export build theirs here alike. `parent` may be
// null.
// Chart1: "Pengukuran Dalam Tegangan", 521 x 250 at 0, 8, value axis 0 to 5,
// Series1 (red, the voltage curve) and Series3 (blue, empty).
DesignedChart createChart1(QWidget* parent, const model::PlotModel& plotted);
// Chart2: "Pengukuran Dalam Derajat", 513 x 297 at 8, 8, value axis -40 to
// 80, Series2 (red, the degree curve) and Series4 (green, empty).
DesignedChart createChart2(QWidget* parent, const model::PlotModel& plotted);
