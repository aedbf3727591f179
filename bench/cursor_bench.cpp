// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement box's whole content for cursors 10^8 samples apart (or as
// far apart as the points allow), both ends inside blocks of points: the
// values at A and B, the differences and the statistics of both curves; and
// a redraw of the voltage chart without cursors and with them, their box
// placed where it hides the least of the curve.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "chart/chart_cursors.h"
#include "chart/chart_design.h"
#include "chart/measurement_chart.h"
#include "filled_chart.h"
#include "measurement/conversion_table.h"
#include "measurement_table.h"
#include "offscreen_application.h"
#include "process_figures.h"

namespace {

// Two curves of `count` points of the wave, with cursors 10^8 samples apart
// (or 0.9 of the points).
struct CursorCurves {
    model::PlotModel plotted;
    QWidget form;
    DesignedChart volts = createChart1(&form, plotted);
    DesignedChart degrees = createChart2(&form, plotted);
    chart::ChartCursors cursors{plotted, volts, degrees};

    explicit CursorCurves(std::int64_t count) {
        fillWithWave(plotted, count);
        volts.chart->pointsChanged();
        degrees.chart->pointsChanged();
        const double a = 0.0312345 * double(count) + 17;
        cursors.set(chart::ChartCursors::Cursor::A, a);
        cursors.set(chart::ChartCursors::Cursor::B, a + std::min(1e8, 0.9 * double(count)));
    }
};

// The curves of state.range(0) points; null when memory is short.
std::unique_ptr<CursorCurves> fill(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    // A byte a point and a 32-byte summary a block of 256, for each curve, with room to spare.
    if (availableMemory() < count / 4 * 10) {
        state.SkipWithError("not enough memory for two curves of this many points");
        return nullptr;
    }
    ensureOffscreenApplication();
    return std::make_unique<CursorCurves>(count);
}

void BM_CursorMeasure(benchmark::State& state) {
    const std::unique_ptr<CursorCurves> curves = fill(state);
    if (!curves)
        return;
    const chart::ChartCursors& cursors = curves->cursors;
    const chart::NumberSeparators separators;
    for (auto _ : state)
        benchmark::DoNotOptimize(chart::measurementTable(cursors, separators, chart::TableNumbers::shown));
}
// Iterations fixed, so that the curves are filled once a run.
BENCHMARK(BM_CursorMeasure)
    ->Arg(100'000'000)
    ->Arg(1'000'000'000)
    ->Iterations(2000)
    ->Unit(benchmark::kMillisecond);

// /0 without cursors, /1 with them and their box.
void BM_CursorBoxRedraw(benchmark::State& state) {
    const std::unique_ptr<CursorCurves> curves = fill(state);
    if (!curves)
        return;
    if (state.range(1) == 0)
        curves->cursors.clear();
    chart::MeasurementChart& chart = *curves->volts.chart;
    curves->form.show();
    chart.redrawNow();
    for (auto _ : state)
        chart.redrawNow();
}
BENCHMARK(BM_CursorBoxRedraw)
    ->ArgsProduct({{100'000'000, 1'000'000'000}, {0, 1}})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
