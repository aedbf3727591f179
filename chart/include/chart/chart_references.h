// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>

#include <QColor>

#include "chart/chart_design.h"
#include "model/references.h"

namespace chart {

// The references' colours, in the order they were added: muted ones, apart
// from the curves' red and from each other.
inline const std::array<QColor, model::References::most> referenceColours{
    QColor(128, 128, 128), QColor(98, 133, 176), QColor(128, 150, 90), QColor(163, 118, 160)};

// Shows the measurement's curves and `references` on the two designed
// charts: each reference's voltage on `volts` and its degrees on `degrees`
// (see MeasurementChart::setReferences()), and in both charts' readouts the
// sample's voltage (" V") and degrees (" °C"), then each reference's,
// labelled with its name. The references must outlive the charts or the
// next call.
void showReferences(const DesignedChart& volts, const DesignedChart& degrees,
                    const model::References& references);

}  // namespace chart
