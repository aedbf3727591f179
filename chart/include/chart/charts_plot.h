// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "chart/chart_design.h"
#include "measurement/plot_view.h"
#include "model/plot_model.h"

namespace chart {

// Plotting on two charts built by createChart1 and createChart2 over
// `model`: the curves go to the model, and the charts it draws on are told;
// the value axis is the first chart's. The window's and a headless export's,
// alike; the model and the charts must outlive it. Asked whether to keep
// plotting, it always says yes.
class ChartsPlot : public measurement::PlotView {
public:
    ChartsPlot(model::PlotModel& model, DesignedChart chart1, DesignedChart chart2)
        : model_(model), chart1_(chart1), chart2_(chart2) {}

    void append(double x, double volts, std::optional<double> degrees) override;
    void appendReadings(double firstX, const measurement::LowByteTable& volts,
                        const measurement::LowByteTable& degrees, measurement::LowBytes lowBytes,
                        const measurement::BatchSummary* summary) override;
    void clear() override;
    void clearFrom(double x) noexcept override;
    std::unique_ptr<measurement::BatchSummariser> summariser() const override { return model_.summariser(); }
    // Throw as MeasurementChart::setValueMaximum and setValueMinimum do.
    void setAxisMaximum(double value) override;
    void setAxisMinimum(double value) override;

private:
    // Tells both charts their curves changed, even when the change failed.
    class Changed;

    model::PlotModel& model_;
    DesignedChart chart1_;
    DesignedChart chart2_;
};

}  // namespace chart
