// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

#include "measurement/low_bytes.h"

namespace chart {
class MeasurementChart;
}  // namespace chart

// `count` readings of a slow wave with noise, as a device records it, handed
// to `take` as a Load hands them over: runs of low bytes in the window's
// batches, each with the X of its first reading (X 0, 1, 2, ...).
void forEachWaveRun(std::int64_t count,
                    const std::function<void(double firstX, measurement::LowByteRun)>& take);

// Appends `count` points of that wave to `series` of `chart`, with the
// voltages of header "0" / "5".
void fillWithWave(chart::MeasurementChart& chart, int series, std::int64_t count);
