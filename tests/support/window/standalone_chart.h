// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include "chart/chart_design.h"
#include "chart/measurement_chart.h"

// One of the window's charts as its factory builds it (createChart1 or
// createChart2: name, size, title, value limits, series), standing alone
// without a parent and deleted with this.
struct StandaloneChart {
    explicit StandaloneChart(DesignedChart designed)
        : owner(designed.chart), chart(*designed.chart), series(designed.series) {}

    std::unique_ptr<chart::MeasurementChart> owner;
    chart::MeasurementChart& chart;
    // The series the measurement plots (Series1 or Series2); the empty one
    // (Series3 or Series4) was added after it.
    int series;
};
