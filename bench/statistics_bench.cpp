// SPDX-License-Identifier: GPL-3.0-or-later

// "Statistics…" on a chart zoomed into most of a whole large file: the
// statistics of both curves over the visible X range, whose ends fall inside
// blocks of points.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "chart/point_store.h"
#include "filled_chart.h"
#include "measurement/conversion_table.h"

namespace {

// The wave the chart benchmarks draw, as a Load appends it: the volts and the
// degrees of the same low bytes.
void fill(chart::PointStore& volts, chart::PointStore& degrees, std::int64_t count) {
    const measurement::ConversionTable header(5.0, 0.0);
    forEachWaveRun(count, [&](double firstX, measurement::LowByteRun lowBytes) {
        volts.appendTabulatedRun(firstX, header.volts(), lowBytes);
        degrees.appendTabulatedRun(firstX, header.degrees(), lowBytes);
    });
}

void BM_Statistics(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    chart::PointStore volts;
    chart::PointStore degrees;
    fill(volts, degrees, count);
    const chart::Limits visible{0.0312345 * double(count), 0.9587654 * double(count)};
    for (auto _ : state) {
        benchmark::DoNotOptimize(volts.yStatisticsWithin(visible));
        benchmark::DoNotOptimize(degrees.yStatisticsWithin(visible));
    }
}
BENCHMARK(BM_Statistics)->Arg(1'000'000)->Arg(100'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
