// SPDX-License-Identifier: GPL-3.0-or-later

// Reading and converting alone: "Load" with "don't simulate" as the core runs
// it, through a view that takes the points and keeps none, so no window. On
// one core (the process pinned to its first processor) or on all of them.
#include <benchmark/benchmark.h>

#include <sched.h>

#include <filesystem>
#include <optional>
#include <string>

#include "measurement/main_view.h"
#include "measurement/measurement_state.h"
#include "measurement/operations.h"
#include "process_figures.h"
#include "sample_files.h"

namespace {

class DiscardingView : public measurement::MainView {
public:
    explicit DiscardingView(std::string file) : file_(std::move(file)) {}

    const std::string& editText(EditBox box) const override { return edits_[box == EditBox::Edit1 ? 0 : 1]; }
    void setEditText(EditBox box, std::string text) override { edits_[box == EditBox::Edit1 ? 0 : 1] = text; }
    bool isChecked() const override { return true; }
    void setEnabled(Control, bool) override {}
    void setTimerRunning(bool) override {}
    bool isTimerRunning() const override { return false; }
    void selectTab(int) override {}
    std::optional<std::string> chooseFile() override { return file_; }
    void terminate() override {}
    char decimalSeparator() const override { return '.'; }
    void appendPoint(Series, double x, double y) override {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
    void appendTabulatedPoints(Series, double firstX, const measurement::LowByteTable& yOfLowByte,
                               measurement::LowByteRun lowBytes) override {
        benchmark::DoNotOptimize(firstX);
        benchmark::DoNotOptimize(yOfLowByte.data());
        benchmark::DoNotOptimize(lowBytes.data());
        benchmark::ClobberMemory();
    }
    void clearPoints(Series) override {}
    void clearPointsFrom(Series, double) override {}
    void setAxisMaximum(double) override {}
    void setAxisMinimum(double) override {}

private:
    std::string file_;
    std::string edits_[2];
};

// Runs the calling thread, and the threads it starts, on the first of the
// processors it may use, while it exists.
class OneCore {
public:
    OneCore() {
        sched_getaffinity(0, sizeof before_, &before_);
        cpu_set_t first;
        CPU_ZERO(&first);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &before_)) {
                CPU_SET(cpu, &first);
                break;
            }
        sched_setaffinity(0, sizeof first, &first);
    }
    ~OneCore() { sched_setaffinity(0, sizeof before_, &before_); }
    OneCore(const OneCore&) = delete;
    OneCore& operator=(const OneCore&) = delete;

private:
    cpu_set_t before_;
};

void BM_ReadAndConvert(benchmark::State& state) {
    const std::string path = sampleFileWith(static_cast<std::size_t>(state.range(0)));
    DiscardingView view(path);
    std::optional<OneCore> oneCore;
    if (state.range(1) == 1)
        oneCore.emplace();
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        measurement::MeasurementState measurement;
        measurement::Button1Click(measurement, view);
        benchmark::DoNotOptimize(measurement.SampleX);
    }
    const auto bytes = static_cast<double>(state.iterations() * std::filesystem::file_size(path));
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    // Bytes per second of processor time, all threads together: what one core
    // does when it is not shared with other programs.
    state.counters["cpu_bytes_per_second"] = bytes / (processCpuSeconds() - cpuBefore);
}
// Real time: the work is spread over threads.
BENCHMARK(BM_ReadAndConvert)
    ->ArgsProduct({{1'000'000, 10'000'000}, {1, 0}})
    ->ArgNames({"", "one_core"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
