// SPDX-License-Identifier: GPL-3.0-or-later

// Reading and converting alone: "Load" with "don't simulate" as the core runs
// it, through a view that takes the points and keeps none, so no window.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "measurement/main_view.h"
#include "measurement/measurement_state.h"
#include "measurement/operations.h"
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
    void setAxisMaximum(double) override {}
    void setAxisMinimum(double) override {}

private:
    std::string file_;
    std::string edits_[2];
};

void BM_ReadAndConvert(benchmark::State& state) {
    const std::string path = sampleFileWith(static_cast<std::size_t>(state.range(0)));
    DiscardingView view(path);
    for (auto _ : state) {
        measurement::MeasurementState measurement;
        measurement::Button1Click(measurement, view);
        benchmark::DoNotOptimize(measurement.SampleX);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ReadAndConvert)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
