// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

#include "measurement/low_bytes.h"

struct StandaloneChart;
namespace chart {
class MeasurementChart;
}  // namespace chart
namespace model {
class PlotModel;
}  // namespace model

// `count` readings of a slow wave with noise, as a device records it, handed
// to `take` as a Load hands them over: batches of low bytes as long as a
// Load's, each with the X of its first reading (X 0, 1, 2, ...).
void forEachWaveBatch(std::int64_t count,
                      const std::function<void(double firstX, measurement::LowBytes)>& take);

// Appends `count` readings of that wave to `plotted`, or to the chart's
// model, with header "0" / "5".
void fillWithWave(model::PlotModel& plotted, std::int64_t count);
void fillWithWave(StandaloneChart& chart, std::int64_t count);

// Zooms as the mouse does, dragging a box over the middle `share` of the X
// range and the whole height, then draws the chart.
void zoomIntoTheMiddle(chart::MeasurementChart& chart, double share);
