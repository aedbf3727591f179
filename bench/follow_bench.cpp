// SPDX-License-Identifier: GPL-3.0-or-later

// Following a file that a device writes a line a millisecond to, through the
// real window: the file watched, each change read and plotted, with the
// Setting page shown (/0: no chart redrawn) or the Voltage page (/1: its
// chart redrawn as the points come).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "offscreen_application.h"
#include "process_figures.h"
#include "sample_text.h"
#include "temp_folder.h"
#include "timed_form.h"

namespace {

using Clock = std::chrono::steady_clock;

// Measures how long an appended line takes to reach the window as a reading, and the processor
// time spent on it. A writer thread notes the moment of each write while the main thread runs the
// form's events. Entry i of the written times is paired with entry i of the form's arrival times,
// so the delays rely on readings arriving in the order of the lines.
constexpr int linesPerSecond = 1000;
constexpr int seconds = 5;
constexpr int lineCount = linesPerSecond * seconds;

void BM_Follow(benchmark::State& state) {
    ensureOffscreenApplication();
    const TempFolder folder;
    for (auto _ : state) {
        const std::string path = SampleText().writeTo(folder, "device.txt");
        TimedForm form(lineCount);
        form.answer = path;
        form.show();
        form.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->click();
        form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        form.findChild<QAction*>(QStringLiteral("Follow file"))->trigger();
        form.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(int(state.range(0)));

        // Full size from the start, so the writer fills entries without the vector ever
        // reallocating.
        std::vector<Clock::time_point> written(lineCount);
        double writerCpu = 0;
        // Taken after the clicks above, so the work they do at once is not counted as following.
        const double cpuBefore = processCpuSeconds();
        const Clock::time_point start = Clock::now();
        std::thread writer([&] {
            const int handle = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            for (int i = 0; i < lineCount; ++i) {
                std::this_thread::sleep_until(start +
                                              std::chrono::microseconds(i * 1'000'000 / linesPerSecond));
                const std::string line = std::to_string(100 + i % 100) + "\n";
                // Noted before the write, so the delay includes the write itself.
                written[i] = Clock::now();
                if (::write(handle, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
                    break;
            }
            ::close(handle);
            // Read inside the writer, since a thread's processor time can be asked for only while
            // it runs.
            writerCpu = threadCpuSeconds();
        });
        // Until every line is in, or a second after the last was written.
        runEventsUntil([&] {
            return form.count == std::size_t(lineCount) ||
                   Clock::now() > start + std::chrono::seconds(seconds + 1);
        });
        // The written times and the writer's processor time may be read only after this join.
        writer.join();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        // The process total includes the writer thread, whose share is taken off.
        const double followingCpu = processCpuSeconds() - cpuBefore - writerCpu;

        std::vector<double> delaysMs;
        // Lines that never arrived have no delay here; they show only in the count of lines
        // plotted.
        for (std::size_t i = 0; i < form.count; ++i)
            delaysMs.push_back(
                std::chrono::duration<double, std::milli>(form.arrived[i] - written[i]).count());
        std::sort(delaysMs.begin(), delaysMs.end());
        state.counters["cpu_share_of_one_core"] = followingCpu / elapsed;
        state.counters["lines_plotted"] = double(form.count);
        state.counters["every_line_plotted"] = form.count == std::size_t(lineCount) ? 1 : 0;
        if (!delaysMs.empty()) {
            // With 5000 delays this is entry 4950 of the sorted list; with a single one it is
            // entry 0.
            state.counters["p99_delay_ms"] = delaysMs[delaysMs.size() * 99 / 100];
            state.counters["max_delay_ms"] = delaysMs.back();
        }
    }
}
// One iteration, as each would overwrite the counters of the one before.
BENCHMARK(BM_Follow)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
