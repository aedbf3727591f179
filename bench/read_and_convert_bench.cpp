// SPDX-License-Identifier: GPL-3.0-or-later

// Reading and converting alone: "Load" with "don't simulate" as the core runs
// it without a window, into curves that take the points and keep none. On
// one core (the process pinned to its first processor) or on all of them;
// the file's bytes taken in place from its mapping, or copied by reads.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "measurement/headless_load.h"
#include "measurement/measurement_state.h"
#include "measurement/platform_file.h"
#include "measurement/plot_view.h"
#include "model/readings_summary.h"
#include "process_figures.h"
#include "sample_files.h"

namespace {

// Takes the readings' batches with the summaries the model asks of a Load's
// workers, and keeps nothing.
class DiscardingPlot : public measurement::PlotView {
public:
    void append(double x, double volts, std::optional<double> degrees) override {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(volts);
        benchmark::DoNotOptimize(degrees);
    }
    void appendReadings(double firstX, const measurement::LowByteTable& volts,
                        const measurement::LowByteTable&, measurement::LowBytes lowBytes,
                        const measurement::BatchSummary* summary) override {
        benchmark::DoNotOptimize(firstX);
        benchmark::DoNotOptimize(volts.data());
        benchmark::DoNotOptimize(lowBytes.data());
        benchmark::DoNotOptimize(summary);
        benchmark::ClobberMemory();
    }
    void clear() override {}
    void clearFrom(double) noexcept override {}
    std::unique_ptr<measurement::BatchSummariser> summariser() const override {
        return std::make_unique<model::ReadingsSummariser>(0);
    }
    void setAxisMaximum(double) override {}
    void setAxisMinimum(double) override {}
};

void BM_ReadAndConvert(benchmark::State& state) {
    const std::string path = sampleFileWith(static_cast<std::size_t>(state.range(0)));
    DiscardingPlot plot;
    std::optional<OnFirstProcessor> oneCore;
    if (state.range(1) == 1)
        oneCore.emplace();
    measurement::PlatformFile::mapFiles(state.range(2) == 1);
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        measurement::MeasurementState measurement;
        measurement::loadWholeFile(measurement, path, '.', plot);
        benchmark::DoNotOptimize(measurement.SampleX);
    }
    const auto bytes = static_cast<double>(state.iterations() * std::filesystem::file_size(path));
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    // Bytes per second of processor time, all threads together: what one core
    // does when it is not shared with other programs.
    state.counters["cpu_bytes_per_second"] = bytes / (processCpuSeconds() - cpuBefore);
    measurement::PlatformFile::mapFiles(true);
}
// Real time: the work is spread over threads.
BENCHMARK(BM_ReadAndConvert)
    ->ArgsProduct({{1'000'000, 10'000'000}, {1, 0}, {1, 0}})
    ->ArgNames({"", "one_core", "mapped"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
