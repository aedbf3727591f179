// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <optional>

#include "chart/chart_design.h"
#include "chart/measurement_chart.h"
#include "measurement/conversion_table.h"
#include "model/plot_model.h"

// One of the window's charts as its factory builds it (createChart1 or
// createChart2: name, size, title, value limits, series), over a model of
// its own, standing alone without a parent and deleted with this.
struct StandaloneChart {
    using Create = DesignedChart (*)(QWidget* parent, const model::PlotModel& plotted);

    explicit StandaloneChart(Create create)
        : designed(create(nullptr, plotted)),
          owner(designed.chart),
          chart(*designed.chart),
          series(designed.series),
          drawsVolts(create == &createChart1) {}

    // Appends a point at (x, y) to the curve the chart draws (a point of its
    // own: the other curve gets none, or a 0 V beside degrees).
    void append(double x, double y) {
        if (drawsVolts)
            plotted.append(x, y, std::nullopt);
        else
            plotted.append(x, 0, y);
        chart.pointsChanged();
    }
    // Appends the low bytes at X from `firstX` on through `header`'s tables,
    // as a Load does.
    void appendReadings(double firstX, const measurement::ConversionTable& header,
                        measurement::LowBytes lowBytes) {
        plotted.appendReadings(firstX, header.volts(), header.degrees(), lowBytes, nullptr);
        chart.pointsChanged();
    }
    void clear() {
        plotted.clear();
        chart.pointsCleared();
    }

    model::PlotModel plotted;
    DesignedChart designed;
    std::unique_ptr<chart::MeasurementChart> owner;
    chart::MeasurementChart& chart;
    // The series the measurement plots (Series1 or Series2); the empty one
    // (Series3 or Series4) was added after it.
    int series;
    bool drawsVolts;
};
