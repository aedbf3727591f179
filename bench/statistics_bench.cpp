// SPDX-License-Identifier: GPL-3.0-or-later

// "Statistics…" on a chart zoomed into most of a whole large file: the
// statistics of both curves over the visible X range, whose ends fall inside
// blocks of points.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "mainwindow/statistics_dialog.h"
#include "measurement/conversion_table.h"

namespace {

// A slow wave with noise, as a device records it, appended as a Load appends
// a file: the volts and the degrees of the same low bytes.
void fill(chart::PointStore& volts, chart::PointStore& degrees, std::int64_t count) {
    const measurement::ConversionTable header(5.0, 0.0);
    constexpr std::int64_t batch = 1 << 16;
    std::vector<std::uint8_t> lowBytes;
    lowBytes.reserve(batch);
    std::uint32_t noise = 1;
    for (std::int64_t first = 0; first < count; first += batch) {
        lowBytes.clear();
        for (std::int64_t i = first; i < std::min(count, first + batch); ++i) {
            noise = noise * 1664525u + 1013904223u;
            lowBytes.push_back(std::uint8_t(128 + 76 * std::sin(double(i) * 12.0 / double(count)) +
                                            30 * (double(noise >> 8) / double(1 << 24) - 0.5)));
        }
        volts.appendTabulatedRun(double(first), header.volts(), lowBytes);
        degrees.appendTabulatedRun(double(first), header.degrees(), lowBytes);
    }
}

void BM_Statistics(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    chart::PointStore volts;
    chart::PointStore degrees;
    fill(volts, degrees, count);
    const chart::Limits visible{0.0312345 * double(count), 0.9587654 * double(count)};
    for (auto _ : state) {
        benchmark::DoNotOptimize(statisticsWithin(volts, visible));
        benchmark::DoNotOptimize(statisticsWithin(degrees, visible));
    }
}
BENCHMARK(BM_Statistics)->Arg(1'000'000)->Arg(100'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
