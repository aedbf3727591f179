// SPDX-License-Identifier: GPL-3.0-or-later
// The readout's answer for one position of the mouse over Chart1 holding n
// points, as hovering asks for it at every move: the nearest sample, its
// values on both series and the tooltip's text.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "chart/chart_design.h"
#include "chart/measurement_chart.h"
#include "filled_chart.h"
#include "offscreen_application.h"
#include "standalone_chart.h"

namespace {

void BM_Readout(benchmark::State& state) {
    ensureOffscreenApplication();
    StandaloneChart designed(createChart1);
    chart::MeasurementChart& chart = designed.chart;
    chart.setReadout({{&chart, designed.series, " V"}});
    fillWithWave(designed, state.range(0));
    chart.show();
    chart.redrawNow();
    const QRect area = chart.axisRect()->rect();
    int column = 0;
    for (auto _ : state) {
        // Across the plot area, so that every lookup lands somewhere else.
        column = (column + 37) % area.width();
        benchmark::DoNotOptimize(chart.readoutText({area.left() + column, area.center().y()}));
    }
}
BENCHMARK(BM_Readout)->Arg(100'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace
