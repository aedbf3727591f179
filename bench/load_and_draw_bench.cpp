// SPDX-License-Identifier: GPL-3.0-or-later

// A whole file loaded with "don't simulate" through the real window, and
// playback ticks, on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <optional>
#include <string>

#include "answered_form.h"
#include "mainwindow/chart/measurement_chart.h"
#include "mainwindow/chart/point_store.h"
#include "offscreen_application.h"
#include "process_figures.h"
#include "sample_files.h"

namespace {

template <typename T>
T* find(QWidget& window, const char* name) {
    return window.findChild<T*>(QLatin1String(name));
}

// Files from this size on are kept in the build folder between runs.
constexpr std::size_t keptFrom = 1'000'000'000;
constexpr std::uintmax_t GB = 1'000'000'000;

void BM_LoadAndDraw(benchmark::State& state) {
    ensureOffscreenApplication();
    const auto readings = static_cast<std::size_t>(state.range(0));
    const std::optional<std::string> kept =
        readings >= keptFrom ? keptSampleFileWith(readings, 8 * GB) : std::nullopt;
    if (readings >= keptFrom && !kept) {
        state.SkipWithError("skipped: writing its sample file needs 8 GB free in the build folder");
        return;
    }
    const std::string path = kept ? *kept : sampleFileWith(readings);
    std::int64_t peakGrowth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<AnsweredForm>();
        form->answer = path;
        form->show();
        find<QCheckBox>(*form, "CheckBox1")->click();
        QCoreApplication::processEvents();
        const std::int64_t before = residentBytes();
        state.ResumeTiming();

        find<QPushButton>(*form, "Button1")->click();
        find<chart::MeasurementChart>(*form, "Chart1")->redrawNow();
        find<chart::MeasurementChart>(*form, "Chart2")->redrawNow();

        state.PauseTiming();
        peakGrowth = std::max(peakGrowth, peakResidentBytes() - before);
        form.reset();
        state.ResumeTiming();
    }
    // ru_maxrss only grows, so run sizes in ascending order for a fair figure.
    state.counters["peak_bytes_per_reading"] =
        static_cast<double>(peakGrowth) / static_cast<double>(readings);
    state.counters["readings_per_second"] =
        benchmark::Counter(static_cast<double>(readings * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadAndDraw)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Arg(100'000'000)
    ->Arg(1'000'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();  // the Load converts on worker threads

// Playback at the 1 ms tick on charts that already hold 10^6 points, redraws
// included, measured over one second of the real timer per iteration.
void BM_PlaybackTick(benchmark::State& state) {
    ensureOffscreenApplication();
    AnsweredForm form;
    form.answer = sampleFileWith(1'000'000);
    form.show();
    auto* dontSimulate = find<QCheckBox>(form, "CheckBox1");
    dontSimulate->click();
    find<QPushButton>(form, "Button1")->click();  // 10^6 points on both charts
    dontSimulate->click();
    form.answer = sampleFileWith(10'000'000);
    find<QPushButton>(form, "Button1")->click();  // header only: ready to play
    // The voltage page is shown, as when the operator watches playback.
    find<QTabWidget>(form, "PageControl1")->setCurrentIndex(1);
    find<QPushButton>(form, "Button2")->click();

    const chart::PointStore& voltages = find<chart::MeasurementChart>(form, "Chart1")->points(0);
    const std::size_t pointsBefore = voltages.size();
    double seconds = 0;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        seconds += 1.0;
    }
    state.counters["readings_per_second"] = static_cast<double>(voltages.size() - pointsBefore) / seconds;
    state.counters["cpu_share_of_one_core"] = (processCpuSeconds() - cpuBefore) / seconds;
}
BENCHMARK(BM_PlaybackTick)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
