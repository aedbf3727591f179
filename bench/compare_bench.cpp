// SPDX-License-Identifier: GPL-3.0-or-later

// Files compared with: one read beside the curves of a Load of as many
// readings, against a Load of it alone (both without a window, into the
// model); and a redraw of the voltage chart with four references as long as
// its own curve, in the full view and zoomed into the middle 1 %.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "chart/chart_design.h"
#include "chart/chart_references.h"
#include "chart/measurement_chart.h"
#include "filled_chart.h"
#include "measurement/headless_load.h"
#include "measurement/measurement_state.h"
#include "model/references.h"
#include "offscreen_application.h"
#include "sample_files.h"
#include "standalone_chart.h"

namespace {

void BM_LoadAlone(benchmark::State& state) {
    const std::string path = sampleFileWith(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        model::References alone;
        alone.add(path, "alone", '.');
        benchmark::DoNotOptimize(alone[0].curves.volts().size());
    }
}
BENCHMARK(BM_LoadAlone)->Arg(100'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CompareBeside(benchmark::State& state) {
    const std::string path = sampleFileWith(static_cast<std::size_t>(state.range(0)));
    model::PlotModel plotted;
    fillWithWave(plotted, state.range(0));
    for (auto _ : state) {
        model::References references;
        references.add(path, "beside", '.');
        benchmark::DoNotOptimize(references[0].curves.volts().size());
    }
}
BENCHMARK(BM_CompareBeside)->Arg(100'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RedrawWithReferences(benchmark::State& state) {
    ensureOffscreenApplication();
    const std::int64_t count = state.range(0);
    StandaloneChart designed(createChart1);
    fillWithWave(designed, count);
    model::References references;
    const std::string path = sampleFileWith(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < model::References::most; ++i)
        references.add(path, "reference", '.');
    std::vector<chart::ReferenceCurve> curves;
    for (std::size_t i = 0; i < references.size(); ++i)
        curves.push_back({"reference", &references[i].curves.volts(), chart::referenceColours[i]});
    designed.chart.setReferences(curves);
    designed.chart.show();
    designed.chart.redrawNow();
    if (state.range(1) != 0) {
        zoomIntoTheMiddle(designed.chart, 0.1);
        zoomIntoTheMiddle(designed.chart, 0.1);
    }
    for (auto _ : state)
        designed.chart.redrawNow();
}
BENCHMARK(BM_RedrawWithReferences)
    ->ArgsProduct({{100'000'000}, {0, 1}})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
