// SPDX-License-Identifier: GPL-3.0-or-later

// "Statistics…" on a chart zoomed into most of a whole large file: the
// statistics of both curves over the visible X range, whose ends fall inside
// blocks of points.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "filled_chart.h"
#include "model/plot_model.h"

namespace {

void BM_Statistics(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    // The wave the chart benchmarks draw, as a Load appends it.
    model::PlotModel plotted;
    fillWithWave(plotted, count);
    const model::Limits visible{0.0312345 * double(count), 0.9587654 * double(count)};
    for (auto _ : state) {
        benchmark::DoNotOptimize(plotted.volts().yStatisticsWithin(visible));
        benchmark::DoNotOptimize(plotted.degrees().yStatisticsWithin(visible));
    }
}
BENCHMARK(BM_Statistics)->Arg(1'000'000)->Arg(100'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
