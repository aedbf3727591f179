// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace chart {

class MeasurementChart;

// A line of a chart's readout: the Y of `series` on `chart`, written before
// `unit` (e.g. " V"), after `label` and a colon when it has one (a
// reference's name). `chart` may be another chart than the one hovered; it
// must live as long as that one.
struct ReadoutLine {
    const MeasurementChart* chart;
    int series;
    QString unit;
    QString label = {};
};

}  // namespace chart
