// SPDX-License-Identifier: GPL-3.0-or-later

// Files compared with: one read beside the curves of a Load of as many
// readings, against one read alone (both without a window, into the model);
// and a redraw of the voltage chart with four references as long as
// its own curve, in the full view and zoomed into the middle 1 %.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chart/chart_design.h"
#include "chart/chart_references.h"
#include "chart/measurement_chart.h"
#include "filled_chart.h"
#include "model/plot_model.h"
#include "model/references.h"
#include "offscreen_application.h"
#include "sample_files.h"
#include "standalone_chart.h"

namespace {

// A file compared with, read into a reference, beside the curves of a Load of
// as many readings (beside:1) or alone (beside:0).
void BM_CompareWithFile(benchmark::State& state) {
    const std::string path = sampleFileWith(static_cast<std::size_t>(state.range(0)));
    model::PlotModel plotted;
    if (state.range(1) != 0)
        fillWithWave(plotted, state.range(0));
    for (auto _ : state) {
        model::References references;
        references.add(path, "compared", '.');
        benchmark::DoNotOptimize(references[0].curves.volts().size());
    }
}
BENCHMARK(BM_CompareWithFile)
    ->ArgsProduct({{100'000'000}, {0, 1}})
    ->ArgNames({"", "beside"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
