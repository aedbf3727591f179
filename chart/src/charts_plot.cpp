// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/charts_plot.h"

#include "chart/measurement_chart.h"

namespace chart {

// Routes each series to its chart, Series1 to the first and any other to the second, and forwards
// appends and clears with the series number that chart knows it by.
const DesignedChart& ChartsPlot::chartOf(Series series) const {
    return series == Series::Series1 ? chart1_ : chart2_;
}

void ChartsPlot::append(Series series, double x, double y) {
    const DesignedChart& shown = chartOf(series);
    shown.chart->append(shown.series, x, y);
}

void ChartsPlot::appendTabulatedRun(Series series, double firstX, const measurement::LowByteTable& yOfLowByte,
                                    measurement::LowByteRun lowBytes,
                                    const measurement::LowByteSummary& summary) {
    const DesignedChart& shown = chartOf(series);
    // Plotting appends Series1's run first: where Series2's is the same
    // bytes, the two curves keep them once.
    const PointStore* partner = series == Series::Series2 ? &chart1_.chart->points(chart1_.series) : nullptr;
    // Series1 passes a null partner, as its run comes first. For Series2 the partner holds the
    // matching bytes only if Series1's run was appended before this call, so callers must keep
    // that order.
    shown.chart->appendTabulatedRun(shown.series, firstX, yOfLowByte, lowBytes, partner, &summary);
}

void ChartsPlot::clear(Series series) {
    const DesignedChart& shown = chartOf(series);
    shown.chart->clear(shown.series);
}

void ChartsPlot::clearFrom(Series series, double x) {
    const DesignedChart& shown = chartOf(series);
    shown.chart->clearFrom(shown.series, x);
}

// Both axis setters reach the first chart alone; the second keeps its own value range.
void ChartsPlot::setAxisMaximum(double value) { chart1_.chart->setValueMaximum(value); }

void ChartsPlot::setAxisMinimum(double value) { chart1_.chart->setValueMinimum(value); }

}  // namespace chart
