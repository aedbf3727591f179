// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/charts_plot.h"

#include <new>

#include "chart/measurement_chart.h"

namespace chart {

// Tells both charts that the points have changed when a change to the model ends, by a guard
// object whose destructor does the telling. Appending and clearFrom() hold one while they work, so
// the charts are told even if the model throws midway; clear() reports a clearing instead.
class ChartsPlot::Changed {
public:
    explicit Changed(ChartsPlot& plot) : plot_(plot) {}
    ~Changed() {
        for (const DesignedChart& shown : {plot_.chart1_, plot_.chart2_}) {
            // Inside the loop, so that the second chart is told even if the first runs out of
            // memory; an exception leaving a destructor would end the program.
            try {
                shown.chart->pointsChanged();
            } catch (const std::bad_alloc&) {
                // The scales move at the chart's next redraw.
            }
        }
    }
    Changed(const Changed&) = delete;
    Changed& operator=(const Changed&) = delete;

private:
    ChartsPlot& plot_;
};

void ChartsPlot::append(double x, double volts, std::optional<double> degrees) {
    // It needs a name: an unnamed temporary would be destroyed, and the charts told, before the
    // model is touched.
    const Changed changed(*this);
    model_.append(x, volts, degrees);
}

void ChartsPlot::appendReadings(double firstX, const measurement::LowByteTable& volts,
                                const measurement::LowByteTable& degrees, measurement::LowBytes lowBytes,
                                const measurement::BatchSummary* summary) {
    const Changed changed(*this);
    model_.appendReadings(firstX, volts, degrees, lowBytes, summary);
}

void ChartsPlot::clear() {
    model_.clear();
    chart1_.chart->pointsCleared();
    chart2_.chart->pointsCleared();
}

void ChartsPlot::clearFrom(double x) noexcept {
    const Changed changed(*this);
    model_.clearFrom(x);
}

void ChartsPlot::setAxisMaximum(double value) { chart1_.chart->setValueMaximum(value); }

void ChartsPlot::setAxisMinimum(double value) { chart1_.chart->setValueMinimum(value); }

}  // namespace chart
