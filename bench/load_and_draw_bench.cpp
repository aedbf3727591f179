// SPDX-License-Identifier: GPL-3.0-or-later

// A whole file loaded with "don't simulate" through the real window, and
// playback ticks, on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "answered_form.h"
#include "chart/measurement_chart.h"
#include "model/curve.h"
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

// The sample file of `readings` readings; nothing, the benchmark skipped, when
// it is too large for the disk.
std::optional<std::string> sampleFileFor(benchmark::State& state, std::size_t readings) {
    if (readings < keptFrom)
        return sampleFileWith(readings);
    // About 4 bytes a reading, and room besides.
    const std::uintmax_t needed = std::max<std::uintmax_t>(8 * GB, readings * 5);
    const std::optional<std::string> kept = keptSampleFileWith(readings, needed);
    if (!kept)
        state.SkipWithError(("skipped: writing its sample file needs " + std::to_string(needed / GB) +
                             " GB free in the build folder")
                                .c_str());
    return kept;
}

// The points of a Load, and how much the peak resident memory grew meanwhile.
struct DrawnLoad {
    std::int64_t peakGrowth;
    std::size_t points;
};

// Within a benchmark's iteration: one Load of `path` with "don't simulate",
// both charts drawn once, timed; the window made and gone untimed.
DrawnLoad timedLoadAndDraw(benchmark::State& state, const std::string& path) {
    state.PauseTiming();
    auto form = std::make_unique<AnsweredForm>();
    form->answer = path;
    form->show();
    find<QCheckBox>(*form, "CheckBox1")->click();
    QCoreApplication::processEvents();
    const std::int64_t before = residentBytes();
    state.ResumeTiming();

    find<QPushButton>(*form, "Button1")->click();
    auto* chart1 = find<chart::MeasurementChart>(*form, "Chart1");
    chart1->redrawNow();
    find<chart::MeasurementChart>(*form, "Chart2")->redrawNow();

    state.PauseTiming();
    const DrawnLoad load{peakResidentBytes() - before, chart1->points(0).size()};
    form.reset();
    state.ResumeTiming();
    return load;
}

void BM_LoadAndDraw(benchmark::State& state) {
    ensureOffscreenApplication();
    const auto readings = static_cast<std::size_t>(state.range(0));
    const std::optional<std::string> file = sampleFileFor(state, readings);
    if (!file)
        return;
    std::int64_t peakGrowth = 0;
    for (auto _ : state)
        peakGrowth = std::max(peakGrowth, timedLoadAndDraw(state, *file).peakGrowth);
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

// The number of bytes a second that reading the file takes from start to end,
// as `cat FILE > /dev/null` does.
double bytesPerSecondReading(const std::string& path) {
    // Unbuffered reads of 128 KiB, as cat makes them.
    QFile in(QString::fromStdString(path));
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 0;
    std::vector<char> buffer(std::size_t{1} << 17);
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 bytes = 0;
    for (qint64 got; (got = in.read(buffer.data(), qint64(buffer.size()))) > 0;)
        bytes += got;
    return double(bytes) / (double(elapsed.nsecsElapsed()) / 1e9);
}

// 10^10 readings, a file of about 40 GB: more than the page cache keeps
// beside the points on a machine of 24 GiB, so both the Load and then a plain
// read of the file come from the disk, one after the other in the same run.
void BM_LoadBeyondMemory(benchmark::State& state) {
    ensureOffscreenApplication();
    const auto readings = static_cast<std::size_t>(state.range(0));
    const std::optional<std::string> file = keptSampleFileWith(readings, 50 * GB);
    if (!file) {
        state.SkipWithError("skipped: writing its sample file needs 50 GB free in the build folder");
        return;
    }
    const double fileBytes = double(std::filesystem::file_size(*file));
    double readRate = 0;
    std::int64_t peakGrowth = 0;
    for (auto _ : state) {
        const DrawnLoad load = timedLoadAndDraw(state, *file);
        peakGrowth = std::max(peakGrowth, load.peakGrowth);
        if (load.points != readings)
            state.SkipWithError("the Load did not plot every reading");
        state.PauseTiming();
        readRate = bytesPerSecondReading(*file);
        state.ResumeTiming();
    }
    state.counters["peak_bytes_per_reading"] =
        static_cast<double>(peakGrowth) / static_cast<double>(readings);
    state.counters["read_bytes_per_second"] = readRate;
    state.counters["load_bytes_per_second"] =
        benchmark::Counter(fileBytes * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadBeyondMemory)
    ->Arg(10'000'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Redraws with readings of the new file that the first picture's benchmark
// watches before it stops the Load: two seconds of them.
constexpr int redrawsToWatch = 20;

// The window whose Load stops, as if cancelled, once the chart has been
// redrawn with readings of the file that many times.
class FirstPaintForm : public AnsweredForm {
public:
    int redrawsSeen = 0;
    bool keepPlotting(const PlotProgress& progress) override {
        return redrawsSeen < redrawsToWatch && AnsweredForm::keepPlotting(progress);
    }
};

// The first picture of a long Load: from "Load" pressed with the voltages on
// show (a file loaded before) to Chart1's first redraw that holds readings of
// the new file. longest_redraw_gap_ms: the longest wait between the redraws
// after it, while the rest loads, each with more of the file's readings.
void BM_FirstPaint(benchmark::State& state) {
    ensureOffscreenApplication();
    const std::optional<std::string> file = sampleFileFor(state, static_cast<std::size_t>(state.range(0)));
    if (!file)
        return;
    double longestGap = 0;
    bool everyRedrawGrew = true;
    for (auto _ : state) {
        FirstPaintForm form;
        form.answer = sampleFileWith(1'000);
        form.show();
        find<QCheckBox>(form, "CheckBox1")->click();
        find<QPushButton>(form, "Button1")->click();
        find<QTabWidget>(form, "PageControl1")->setCurrentIndex(1);
        auto* chart1 = find<chart::MeasurementChart>(form, "Chart1");
        chart1->redrawNow();
        QCoreApplication::processEvents();

        form.answer = *file;
        QElapsedTimer sinceLoad;
        double seconds = 0;
        double lastRedraw = 0;
        std::size_t pointsDrawn = chart1->points(0).size();
        const std::size_t before = pointsDrawn;
        QObject::connect(chart1, &chart::MeasurementChart::redrawn, [&] {
            const std::size_t points = chart1->points(0).size();
            if (points == before || form.redrawsSeen == redrawsToWatch)
                return;
            const double now = double(sinceLoad.nsecsElapsed()) / 1e9;
            if (form.redrawsSeen == 0)
                seconds = now;
            else
                longestGap = std::max(longestGap, now - lastRedraw);
            everyRedrawGrew = everyRedrawGrew && points > pointsDrawn;
            lastRedraw = now;
            pointsDrawn = points;
            ++form.redrawsSeen;
        });
        sinceLoad.start();
        find<QPushButton>(form, "Button1")->click();
        if (form.redrawsSeen == 0) {
            state.SkipWithError("the chart was not redrawn during the Load");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["longest_redraw_gap_ms"] = longestGap * 1000;
    state.counters["every_redraw_grew"] = everyRedrawGrew ? 1 : 0;
}
BENCHMARK(BM_FirstPaint)
    ->Arg(1'000'000'000)
    ->Arg(10'000'000'000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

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

    const model::Curve& voltages = find<chart::MeasurementChart>(form, "Chart1")->points(0);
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
