// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/chart_references.h"

#include <vector>

#include "chart/measurement_chart.h"

namespace chart {

// Puts the reference curves on both charts and gives both the same list of readout lines, so
// hovering over either shows the volts and degrees of the measurement and of each reference. The
// measurement's two lines come first, then a pair for each reference. The index into the
// references also picks the colour, which makes a reference look the same on both charts.
void showReferences(const DesignedChart& volts, const DesignedChart& degrees,
                    const model::References& references) {
    std::vector<ReferenceCurve> voltCurves;
    std::vector<ReferenceCurve> degreeCurves;
    for (std::size_t i = 0; i < references.size(); ++i) {
        const QString name = QString::fromStdString(references[i].name);
        voltCurves.push_back({name, &references[i].curves.volts(), referenceColours[i]});
        degreeCurves.push_back({name, &references[i].curves.degrees(), referenceColours[i]});
    }
    volts.chart->setReferences(voltCurves);
    degrees.chart->setReferences(degreeCurves);
    std::vector<ReadoutLine> lines{{volts.chart, volts.series, QStringLiteral(" V")},
                                   {degrees.chart, degrees.series, QStringLiteral(" °C")}};
    // A reference's series come after the chart's own, in their order.
    const int firstOnVolts = volts.chart->seriesCount() - int(references.size());
    // Counted from the end, after setReferences() has added the curves: with 5 series of which 3
    // are references, the first is at index 2.
    const int firstOnDegrees = degrees.chart->seriesCount() - int(references.size());
    for (std::size_t i = 0; i < references.size(); ++i) {
        const QString name = QString::fromStdString(references[i].name);
        lines.push_back({volts.chart, firstOnVolts + int(i), QStringLiteral(" V"), name});
        lines.push_back({degrees.chart, firstOnDegrees + int(i), QStringLiteral(" °C"), name});
    }
    volts.chart->setReadout(lines);
    degrees.chart->setReadout(lines);
}

}  // namespace chart
