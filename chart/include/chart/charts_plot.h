// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "chart/chart_design.h"
#include "measurement/plot_view.h"

namespace chart {

// The curves and the value axis on two charts built by createChart1 and
// createChart2: Series1 on the first, Series2 on the second, the value axis
// the first's. The window's and a headless export's, alike; the charts must
// outlive it. Asked whether to keep plotting, it always says yes.
class ChartsPlot : public measurement::PlotView {
public:
    ChartsPlot(DesignedChart chart1, DesignedChart chart2) : chart1_(chart1), chart2_(chart2) {}

    // The chart that shows `series`, and the series' index on it.
    const DesignedChart& chartOf(Series series) const;

    void append(Series series, double x, double y) override;
    void appendTabulatedRun(Series series, double firstX, const measurement::LowByteTable& yOfLowByte,
                            measurement::LowByteRun lowBytes,
                            const measurement::LowByteSummary& summary) override;
    void clear(Series series) override;
    void clearFrom(Series series, double x) override;
    // Throw as MeasurementChart::setValueMaximum and setValueMinimum do.
    void setAxisMaximum(double value) override;
    void setAxisMinimum(double value) override;

private:
    DesignedChart chart1_;
    DesignedChart chart2_;
};

}  // namespace chart
