// SPDX-License-Identifier: GPL-3.0-or-later

// Recording a device through the real window: a writer thread plays the
// device on a pseudo-terminal, at 100,000 readings a second with --raw (/1/..)
// or 20,000 lines a second of a sample file's text (/0/..), with the Voltage
// page on show. /..../1 keeps the window busy with a long data export (3 s)
// meanwhile. Each run lasts 60 s, or MEMBACA_RECORD_SECONDS for quick runs.
// Counted: every byte in the file in order, the charts equal to a Load of the
// file, the delay from a byte written to the pseudo-terminal to its point in
// the store, and the processor time of the whole program (the writer thread's
// left out) as a share of one core.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "answered_form.h"
#include "chart/measurement_chart.h"
#include "export/csv_export.h"
#include "offscreen_application.h"
#include "process_figures.h"
#include "pseudo_terminal.h"
#include "temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int busyMs = 3000;

int seconds() {
    const char* given = std::getenv("MEMBACA_RECORD_SECONDS");
    return given ? std::max(1, std::atoi(given)) : 60;
}

// The window, noting when each voltage point reaches the chart's store.
class TimedForm : public AnsweredForm {
public:
    explicit TimedForm(std::size_t readings) : arrived(readings) {}
    std::vector<Clock::time_point> arrived;
    std::size_t count = 0;

    void append(double x, double volts, std::optional<double> degrees) override {
        AnsweredForm::append(x, volts, degrees);
        note(x, 1);
    }
    void appendReadings(double firstX, const measurement::LowByteTable& volts,
                        const measurement::LowByteTable& degrees, measurement::LowBytes lowBytes,
                        const measurement::BatchSummary* summary) override {
        AnsweredForm::appendReadings(firstX, volts, degrees, lowBytes, summary);
        note(firstX, lowBytes.size());
    }

private:
    void note(double firstX, std::size_t points) {
        const Clock::time_point now = Clock::now();
        for (std::size_t i = 0; i < points; ++i)
            if (const auto x = static_cast<std::size_t>(firstX) + i; x < arrived.size()) {
                arrived[x] = now;
                ++count;
            }
    }
};

// What the device sends for reading i, and the text it leaves in the file.
std::string sentFor(bool raw, std::size_t i) {
    const int value = static_cast<int>((i * 7) % 256);
    return raw ? std::string(1, char(value)) : std::to_string(value) + '\n';
}

std::string fileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

bool sameStores(const model::Curve& a, const model::Curve& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a.x(i) != b.x(i) || a.y(i) != b.y(i))
            return false;
    return true;
}

void BM_Record(benchmark::State& state) {
    ensureOffscreenApplication();
    const bool raw = state.range(0) == 1;
    const bool busy = state.range(1) == 1;
    const int perSecond = raw ? 100'000 : 20'000;
    const std::size_t readings = std::size_t(perSecond) * std::size_t(seconds());
    constexpr int perMs = 1;  // the writer's pace: one write a millisecond
    const TempFolder folder;
    for (auto _ : state) {
        const PseudoTerminal device;
        const std::string path = folder.file(raw ? "raw.txt" : "text.txt");
        QFile::remove(QString::fromStdString(path));
        TimedForm form(readings);
        form.show();
        form.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
        device::RecordingRequest request{QString::fromStdString(device.port()), 115200,
                                         QString::fromStdString(path), device::RecordingRequest::Format::Text,
                                         std::nullopt};
        std::string expected;
        if (raw) {
            request.format = device::RecordingRequest::Format::Raw;
            request.header = device::RecordingRequest::Header{QStringLiteral("0"), QStringLiteral("5")};
            expected = "0\n5\n";
        }
        form.recordOnStart(request);

        std::vector<Clock::time_point> written(readings);
        double writerCpu = 0;
        const double cpuBefore = processCpuSeconds();
        const Clock::time_point start = Clock::now();
        std::thread writer([&] {
            if (!raw)
                device.send("0\n5\n");
            const std::size_t perWrite = std::size_t(perSecond) / 1000 * perMs;
            std::string chunk;
            for (std::size_t i = 0, tick = 0; i < readings; ++tick) {
                std::this_thread::sleep_until(start + std::chrono::milliseconds(tick * perMs));
                chunk.clear();
                const std::size_t first = i;
                for (; i < readings && i < first + perWrite; ++i)
                    chunk += sentFor(raw, i);
                const Clock::time_point now = Clock::now();
                std::fill(written.begin() + std::ptrdiff_t(first), written.begin() + std::ptrdiff_t(i), now);
                if (!device.send(chunk))
                    break;
            }
            writerCpu = threadCpuSeconds();
        });
        double busyFor = 0;
        if (busy)
            QTimer::singleShot(seconds() * 1000 / 3, &form, [&] {
                // A long export on the window's thread, as the menu's runs.
                const auto* chart = form.findChild<chart::MeasurementChart*>(QStringLiteral("Chart1"));
                const auto* chart2 = form.findChild<chart::MeasurementChart*>(QStringLiteral("Chart2"));
                const Clock::time_point began = Clock::now();
                while (Clock::now() - began < std::chrono::milliseconds(busyMs))
                    writeCsv(QString::fromStdString(folder.file("busy.csv")), chart->points(0),
                             chart2->points(0));
                busyFor = std::chrono::duration<double>(Clock::now() - began).count();
            });
        runEventsUntil([&] {
            return form.count == readings || Clock::now() > start + std::chrono::seconds(seconds() + 5);
        });
        writer.join();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const double recordingCpu = processCpuSeconds() - cpuBefore - writerCpu;
        form.findChild<QAction*>(QStringLiteral("Stop recording"))->trigger();

        for (std::size_t i = 0; i < readings; ++i)
            expected += raw ? std::to_string(static_cast<unsigned char>(sentFor(true, i)[0])) + '\n'
                            : sentFor(false, i);
        if (!raw)
            expected.insert(0, "0\n5\n");
        AnsweredForm loaded;
        loaded.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->click();
        loaded.answer = path;
        loaded.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        state.counters["points_after_stop"] =
            double(form.findChild<chart::MeasurementChart*>(QStringLiteral("Chart1"))->points(0).size());
        state.counters["points_of_a_load"] =
            double(loaded.findChild<chart::MeasurementChart*>(QStringLiteral("Chart1"))->points(0).size());
        bool chartsEqual = true;
        for (const char* name : {"Chart1", "Chart2"})
            chartsEqual =
                chartsEqual &&
                sameStores(form.findChild<chart::MeasurementChart*>(QLatin1String(name))->points(0),
                           loaded.findChild<chart::MeasurementChart*>(QLatin1String(name))->points(0));

        std::vector<double> delaysMs;
        delaysMs.reserve(form.count);
        for (std::size_t i = 0; i < readings; ++i)
            if (form.arrived[i] != Clock::time_point())
                delaysMs.push_back(
                    std::chrono::duration<double, std::milli>(form.arrived[i] - written[i]).count());
        std::sort(delaysMs.begin(), delaysMs.end());
        state.counters["cpu_share_of_one_core"] = recordingCpu / elapsed;
        state.counters["readings_plotted"] = double(form.count);
        state.counters["every_byte_in_order"] = fileBytes(path) == expected ? 1 : 0;
        state.counters["charts_equal_a_load"] = chartsEqual ? 1 : 0;
        if (busy)
            state.counters["busy_s"] = busyFor;
        if (!delaysMs.empty()) {
            state.counters["p99_delay_ms"] = delaysMs[delaysMs.size() * 99 / 100];
            state.counters["max_delay_ms"] = delaysMs.back();
        }
    }
}
BENCHMARK(BM_Record)
    ->ArgNames({"raw", "busy"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
