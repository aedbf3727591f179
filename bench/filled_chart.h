// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace chart {
class MeasurementChart;
}  // namespace chart

// Appends `count` points to `series` of `chart` as a Load appends a file: a
// slow wave with noise, as a device records it, in the window's batches of
// low bytes with the voltages of header "0" / "5", at X 0, 1, 2, ...
void fillWithWave(chart::MeasurementChart& chart, int series, std::int64_t count);
