// SPDX-License-Identifier: GPL-3.0-or-later

// Redrawing a chart that holds a whole large file: Chart1 at its designed size
// with n points in Series1, drawn in full view (/0) or zoomed into the middle
// 1% of the X range (/1).
#include <benchmark/benchmark.h>

#include <cstdint>

#include <malloc.h>

#include "chart/chart_design.h"
#include "chart/measurement_chart.h"
#include "filled_chart.h"
#include "offscreen_application.h"
#include "standalone_chart.h"

namespace {

// Bytes the allocator has handed out and not had back; unlike the resident
// memory, not lowered by reusing what an earlier benchmark freed.
double allocatedBytes() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

// bytes_per_point: the memory the filled chart holds, per point.
void BM_Redraw(benchmark::State& state) {
    ensureOffscreenApplication();
    const std::int64_t count = state.range(0);
    const double before = allocatedBytes();
    StandaloneChart designed(createChart1);
    chart::MeasurementChart& chart = designed.chart;
    fillWithWave(designed, count);
    state.counters["bytes_per_point"] = (allocatedBytes() - before) / double(count);
    chart.show();
    chart.redrawNow();
    if (state.range(1) != 0) {
        zoomIntoTheMiddle(chart, 0.1);
        zoomIntoTheMiddle(chart, 0.1);
    }
    for (auto _ : state)
        chart.redrawNow();  // a whole replot into the chart's off-screen buffer
}
BENCHMARK(BM_Redraw)->ArgsProduct({{1'000'000, 10'000'000}, {0, 1}})->Unit(benchmark::kMillisecond);
// Filling takes seconds at this size: a few redraws are enough.
BENCHMARK(BM_Redraw)->ArgsProduct({{100'000'000}, {0, 1}})->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
