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
//
// BM_RecordBurst: N raw bytes (the argument) sent as fast as the
// pseudo-terminal takes them. BM_Reconnect: a device under a stable link,
// closed and opened again 100 times while it sends 20,000 lines a second.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "chart/measurement_chart.h"
#include "device/recorder.h"
#include "export/csv_export.h"
#include "offscreen_application.h"
#include "process_figures.h"
#include "pseudo_terminal.h"
#include "returning_device.h"
#include "temp_folder.h"
#include "timed_form.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int busyMs = 3000;

// Length of a BM_Record run in seconds. atoi gives 0 for text that is no number, so such a
// setting, like 0 or a negative one, becomes 1 second.
int seconds() {
    const char* given = std::getenv("MEMBACA_RECORD_SECONDS");
    return given ? std::max(1, std::atoi(given)) : 60;
}

// What the device sends for reading i, and the text it leaves in the file.
std::string sentFor(bool raw, std::size_t i) {
    // 7 and 256 share no factor, so all 256 values come up before the pattern repeats: reading 37
    // is 259 % 256 = 3. Neighbouring readings always differ, which makes a lost or swapped one
    // visible in the comparison.
    const int value = static_cast<int>((i * 7) % 256);
    return raw ? std::string(1, char(value)) : std::to_string(value) + '\n';
}

// A file that cannot be opened reads as empty. The expected text has at least its header, so the
// comparison then fails rather than passing unnoticed.
std::string fileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Compares exactly, without a tolerance. The sizes are checked first, so that the loop never asks
// `b` for a point beyond its end.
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
    // At 60 seconds this makes 6,000,000 raw readings or 1,200,000 lines of text.
    const std::size_t readings = std::size_t(perSecond) * std::size_t(seconds());
    constexpr int perMs = 1;  // the writer's pace: one write a millisecond
    const TempFolder folder;
    for (auto _ : state) {
        const PseudoTerminal device;
        const std::string path = folder.file(raw ? "raw.txt" : "text.txt");
        // Clears away the file of an earlier iteration, so that the byte comparison at the end
        // sees this run's recording alone.
        QFile::remove(QString::fromStdString(path));
        TimedForm form(readings);
        form.show();
        form.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
        device::RecordingRequest request{QString::fromStdString(device.port()), 115200,
                                         QString::fromStdString(path), device::RecordingRequest::Format::Text,
                                         std::nullopt};
        std::string expected;
        // A raw device sends no header, so the request supplies the two lines and they open the
        // expected text. In text mode the writer sends them itself, and they are put in front
        // further down.
        if (raw) {
            request.format = device::RecordingRequest::Format::Raw;
            request.header = device::RecordingRequest::Header{QStringLiteral("0"), QStringLiteral("5")};
            expected = "0\n5\n";
        }
        form.recordOnStart(request);

        // Sized before the thread starts, so the writer only fills elements in and never
        // reallocates. The window's thread reads them after join(), which is what makes sharing
        // them without a lock correct.
        std::vector<Clock::time_point> written(readings);
        double writerCpu = 0;
        const double cpuBefore = processCpuSeconds();
        const Clock::time_point start = Clock::now();
        std::thread writer([&] {
            if (!raw)
                device.send("0\n5\n");
            // 100 raw bytes or 20 lines of text go into each write.
            const std::size_t perWrite = std::size_t(perSecond) / 1000 * perMs;
            std::string chunk;
            for (std::size_t i = 0, tick = 0; i < readings; ++tick) {
                // Every tick is reckoned from `start`, not from the previous write, so
                // oversleeping does not add up: a late writer finds the next ticks already past
                // and sends at once until it has caught up.
                std::this_thread::sleep_until(start + std::chrono::milliseconds(tick * perMs));
                chunk.clear();
                const std::size_t first = i;
                for (; i < readings && i < first + perWrite; ++i)
                    chunk += sentFor(raw, i);
                // Taken before the send, so the delay includes any time the pseudo-terminal makes
                // the writer wait. All readings of a chunk share this one time.
                const Clock::time_point now = Clock::now();
                std::fill(written.begin() + std::ptrdiff_t(first), written.begin() + std::ptrdiff_t(i), now);
                if (!device.send(chunk))
                    break;
            }
            // The thread clock covers only the thread that asks, so the writer has to read it
            // itself, as its last act.
            writerCpu = threadCpuSeconds();
        });
        double busyFor = 0;
        // Starts after a third of the run, at 20 s of 60, so that readings arrive before, during
        // and after the busy spell. With the form as context the function runs on the window's
        // thread and holds up its events, which is the point of it.
        if (busy)
            QTimer::singleShot(seconds() * 1000 / 3, &form, [&] {
                // A long export on the window's thread, as the menu's runs.
                const auto* chart = form.findChild<chart::MeasurementChart*>(QStringLiteral("Chart1"));
                const auto* chart2 = form.findChild<chart::MeasurementChart*>(QStringLiteral("Chart2"));
                const Clock::time_point began = Clock::now();
                // The time is checked between exports only, so the last one runs past the limit;
                // that is why the true length is measured below.
                while (Clock::now() - began < std::chrono::milliseconds(busyMs))
                    writeCsv(QString::fromStdString(folder.file("busy.csv")), chart->points(0),
                             chart2->points(0));
                busyFor = std::chrono::duration<double>(Clock::now() - began).count();
            });
        // Ends once every reading has arrived, or 5 seconds after the planned end, so a lost
        // reading shows up as a low count instead of a run that never finishes.
        runEventsUntil([&] {
            return form.count == readings || Clock::now() > start + std::chrono::seconds(seconds() + 5);
        });
        // Both the writer's processor time and its send times may be read only after this.
        writer.join();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        // Taken before the recording is stopped and the file loaded for the check, so neither adds
        // to the processor time reported.
        const double recordingCpu = processCpuSeconds() - cpuBefore - writerCpu;
        form.findChild<QAction*>(QStringLiteral("Stop recording"))->trigger();

        // Builds the text the file must hold. A raw byte goes through unsigned char because plain
        // char may be signed: byte 200 has to become "200", not "-56".
        for (std::size_t i = 0; i < readings; ++i)
            expected += raw ? std::to_string(static_cast<unsigned char>(sentFor(true, i)[0])) + '\n'
                            : sentFor(false, i);
        if (!raw)
            expected.insert(0, "0\n5\n");
        // A second window loads the recorded file, and its charts are the reference for the live
        // ones. They are read straight after the click, which counts on the load being complete
        // when click() returns.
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
        // A reading that never arrived still has the default time; subtracting from that would
        // give a meaningless delay, so it is left out.
        for (std::size_t i = 0; i < readings; ++i)
            if (form.arrived[i] != Clock::time_point())
                delaysMs.push_back(
                    std::chrono::duration<double, std::milli>(form.arrived[i] - written[i]).count());
        std::sort(delaysMs.begin(), delaysMs.end());
        // Processor seconds over elapsed seconds: 6 s of work in a 60 s run gives 0.1. It can
        // exceed 1 when several threads are busy.
        state.counters["cpu_share_of_one_core"] = recordingCpu / elapsed;
        state.counters["readings_plotted"] = double(form.count);
        state.counters["every_byte_in_order"] = fileBytes(path) == expected ? 1 : 0;
        state.counters["charts_equal_a_load"] = chartsEqual ? 1 : 0;
        if (busy)
            state.counters["busy_s"] = busyFor;
        if (!delaysMs.empty()) {
            // With 6,000,000 delays this is index 5,940,000 of the sorted list. The index stays
            // below the size for any list that is not empty.
            state.counters["p99_delay_ms"] = delaysMs[delaysMs.size() * 99 / 100];
            state.counters["max_delay_ms"] = delaysMs.back();
        }
    }
}
// One iteration each, since the run's length is fixed by the pace of the device and the library
// would otherwise choose a count of its own.
BENCHMARK(BM_Record)
    ->ArgNames({"raw", "busy"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

// The byte the burst sends at `index`.
char burstByte(std::size_t index) { return static_cast<char>((index * 7 + index / 256) % 256); }

// Whether the file holds the raw recording of the burst's `count` bytes,
// read piece by piece (at 10^9 it is 3.6 GB).
bool holdsTheBurst(const std::string& path, std::size_t count) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Holds just the expected text not yet compared, so memory stays near the size of one piece
    // however long the file is.
    std::string expected = "0\n5\n";
    std::size_t next = 0;
    constexpr qint64 piece = 1 << 20;
    QByteArray read;
    while (!(read = file.read(piece)).isEmpty()) {
        // Adds whole lines until the piece is covered; what sticks out stays for the next one. If
        // the first piece were 5 bytes, "0\n5\n" would grow by "0\n" to 6 bytes, 5 would be
        // compared and the last newline kept.
        while (expected.size() < std::size_t(read.size()) && next < count)
            expected += std::to_string(static_cast<unsigned char>(burstByte(next++))) + '\n';
        // Text that is still too short here means that all `count` bytes are used up and the file
        // goes on beyond them.
        if (expected.size() < std::size_t(read.size()) ||
            expected.compare(0, std::size_t(read.size()), read.constData(), std::size_t(read.size())) != 0)
            return false;
        expected.erase(0, std::size_t(read.size()));
    }
    // Catches a file that ends early: a cut inside a line leaves text over, and a cut between
    // lines leaves bytes never asked for.
    return expected.empty() && next == count;
}

// Whether both charts of `form` hold what a Load of `path` plots.
bool chartsEqualALoad(QWidget& form, const std::string& path) {
    // This window holds a full second set of points while the first is still alive, so the memory
    // needed at this moment is that of both.
    AnsweredForm loaded;
    loaded.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->click();
    loaded.answer = path;
    loaded.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    for (const char* name : {"Chart1", "Chart2"})
        if (!sameStores(form.findChild<chart::MeasurementChart*>(QLatin1String(name))->points(0),
                        loaded.findChild<chart::MeasurementChart*>(QLatin1String(name))->points(0)))
            return false;
    return true;
}

// Measures how fast a burst is recorded and plotted and what memory it takes. The writer thread
// sends without pacing while this thread runs the window's events and samples progress; the checks
// of file and charts come after the timed part.
void BM_RecordBurst(benchmark::State& state) {
    ensureOffscreenApplication();
    const auto count = std::size_t(state.range(0));
    const TempFolder folder;
    // Checked before any work, because a full disk would otherwise show up only far into the run:
    // 10^9 readings ask for 5 GB free.
    if (std::filesystem::space(folder.path()).available < count * 5) {
        state.SkipWithError("skipped: the recording needs 4.6 bytes a reading free in the temporary folder");
        return;
    }
    // The recording's points, and those of the Load they are checked against.
    if (availableMemory() < std::int64_t(double(count) * 2.2)) {
        // 10^9 readings ask for 2.2 GB. Where the system does not tell its available memory the
        // figure is 0, and the run is skipped as well.
        state.SkipWithError("skipped: the recording and its check need 2.2 bytes a reading of memory");
        return;
    }
    for (auto _ : state) {
        const PseudoTerminal device;
        const std::string path = folder.file("burst.txt");
        QFile::remove(QString::fromStdString(path));
        auto form = std::make_unique<AnsweredForm>();
        form->show();
        form->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
        const auto* chart1 = form->findChild<chart::MeasurementChart*>(QStringLiteral("Chart1"));
        // Lets the window finish showing itself first, so that the memory this takes falls into
        // the baseline and not into the bytes per reading.
        QCoreApplication::processEvents();
        const std::int64_t before = residentBytes();
        form->recordOnStart({QString::fromStdString(device.port()), 115200, QString::fromStdString(path),
                             device::RecordingRequest::Format::Raw,
                             device::RecordingRequest::Header{QStringLiteral("0"), QStringLiteral("5")}});

        const Clock::time_point start = Clock::now();
        Clock::time_point allSent;
        std::thread writer([&] {
            std::string block(1 << 16, '\0');
            for (std::size_t done = 0; done < count;) {
                const std::size_t size = std::min(block.size(), count - done);
                // Indexed from the start of the burst, not of the block, so the pattern runs on
                // across blocks. It also moves on by one every 256 bytes: byte 0 is 0 but byte 256
                // is 1793 % 256 = 1, so a lost stretch of 256 bytes does not go unseen.
                for (std::size_t i = 0; i < size; ++i)
                    block[i] = burstByte(done + i);
                if (!device.send(std::string_view(block.data(), size)))
                    break;
                done += size;
            }
            allSent = Clock::now();
        });
        const auto* recorder = form->findChild<device::Recorder*>();
        Clock::time_point recorded{};
        std::int64_t peak = 0;
        // The window's thread looks every 100 ms; a longer gap is time it was busy.
        Clock::time_point lastLook = Clock::now();
        Clock::duration longestGap{};
        // Runs on the window's thread between its other events, so the times it notes are exact to
        // about 100 ms at best. An hour is the limit for a burst that never arrives in full.
        runEventsUntil([&] {
            const Clock::time_point now = Clock::now();
            longestGap = std::max(longestGap, now - lastLook);
            lastLook = now;
            // Only the first look that finds everything recorded counts; recording can be complete
            // well before the chart has all the points.
            if (recorded == Clock::time_point() && recorder->counts().recorded == count)
                recorded = now;
            peak = std::max(peak, residentBytes() - before);
            return chart1->points(0).size() == count || now > start + std::chrono::seconds(3600);
        });
        const Clock::time_point plotted = Clock::now();
        // If no look saw the recording complete, the end of the wait stands in, which keeps the
        // rate below from being computed from a default time.
        if (recorded == Clock::time_point())
            recorded = plotted;
        writer.join();
        // Has to come before the check, whose second window with its own points would count as
        // growth.
        const std::int64_t growth = residentBytes() - before;
        form->findChild<QAction*>(QStringLiteral("Stop recording"))->trigger();

        const double seconds = std::chrono::duration<double>(plotted - start).count();
        state.counters["readings_per_s"] =
            double(count) / std::chrono::duration<double>(recorded - start).count();
        state.counters["plotted_per_s"] = double(count) / seconds;
        state.counters["sent_per_s"] = double(count) / std::chrono::duration<double>(allSent - start).count();
        state.counters["bytes_per_reading"] = double(growth) / double(count);
        // The looks may miss the last rise in memory, so the final growth is taken into account
        // too.
        state.counters["peak_bytes_per_reading"] = double(std::max(growth, peak)) / double(count);
        state.counters["readings_plotted"] = double(chart1->points(0).size());
        state.counters["longest_look_gap_ms"] = std::chrono::duration<double, std::milli>(longestGap).count();
        state.counters["every_byte_in_order"] = holdsTheBurst(path, count) ? 1 : 0;
        state.counters["charts_equal_a_load"] = chartsEqualALoad(*form, path) ? 1 : 0;
        // The benchmark reports this time instead of its own, so starting up, checking and
        // cleaning up are not counted.
        state.SetIterationTime(seconds);
        form.reset();
        QFile::remove(QString::fromStdString(path));
    }
}
BENCHMARK(BM_RecordBurst)
    ->Arg(100'000'000)
    ->Arg(1'000'000'000)
    ->Arg(8'640'000'000)  // a day at 100,000 readings a second
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseManualTime();

// The file's size, or 0.
std::uint64_t sizeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? std::uint64_t(status.st_size) : 0;
}

// Measures how soon new readings reach the file after a device comes back, and whether the file
// and charts are right after 100 returns. The player thread acts the device, a short-lived watcher
// times each return, and this thread keeps the window's events running.
void BM_Reconnect(benchmark::State& state) {
    ensureOffscreenApplication();
    constexpr int returns = 100;
    constexpr int linesPerMs = 20;  // 20,000 lines a second
    constexpr auto session = std::chrono::milliseconds(150);
    constexpr auto gone = std::chrono::milliseconds(50);
    const TempFolder folder;
    for (auto _ : state) {
        ReturningDevice returning(folder.path() / "usb-membaca-if00");
        const std::string path = folder.file("returning.txt");
        QFile::remove(QString::fromStdString(path));
        AnsweredForm form;
        form.show();
        form.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
        device::RecordingRequest request{QString::fromStdString(returning.port()), 115200,
                                         QString::fromStdString(path), device::RecordingRequest::Format::Text,
                                         std::nullopt};
        request.reconnect = true;
        form.recordOnStart(request);
        const auto* recorder = form.findChild<device::Recorder*>();

        // Played on its own thread: each time the device starts again it
        // sends its header, then lines at its pace; before it goes, a line
        // it does not finish. The recorder is let read all it sent first, so
        // that what the file must hold is known.
        std::string expected = "0\n5\n";
        // The player alone touches `expected` and `sentBytes` until it is joined. The watchers add
        // the delays under the lock, and `done` is atomic because the window's thread polls it
        // meanwhile.
        std::vector<double> delaysMs;
        std::atomic<bool> done = false;
        std::uint64_t sentBytes = 0;
        std::mutex lock;
        std::thread player([&] {
            std::size_t reading = 0;
            const auto waitForTheRecorder = [&] {
                // Gives up after 10 seconds, so bytes that never arrive lead to a failed
                // comparison at the end and not to a hang.
                const Clock::time_point until = Clock::now() + std::chrono::seconds(10);
                while (recorder->counts().received < sentBytes && Clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
            };
            // Counts all bytes sent but leaves `expected` alone. Repeated headers and unfinished
            // lines go out through here directly, so the comparison demands that the recorder keep
            // them out of the file.
            const auto send = [&](const std::string& bytes) {
                returning.send(bytes);
                sentBytes += bytes.size();
            };
            // A millisecond's lines, which the file must hold.
            const auto sendLines = [&] {
                std::string lines;
                // `reading` runs on across returns, so lines lost or doubled around a break shift
                // the values that follow.
                for (int i = 0; i < linesPerMs; ++i, ++reading)
                    lines += std::to_string(reading % 256) + '\n';
                send(lines);
                expected += lines;
            };
            // Round 0 is the first connection and rounds 1 to 100 are the returns, which makes 101
            // sessions.
            for (int round = 0; round <= returns; ++round) {
                if (round > 0) {
                    const Clock::time_point until = Clock::now() + std::chrono::seconds(10);
                    // The device may come back only once the recorder has noticed that it is gone;
                    // otherwise the delay would not measure a return.
                    while (recorder->status().state != device::RecordingStatus::State::waiting &&
                           Clock::now() < until)
                        std::this_thread::sleep_for(std::chrono::microseconds(200));
                    // Taken while the device is away, so growth past this size can only come from
                    // what it sends after its return.
                    const std::uint64_t grownFrom = sizeOf(path);
                    returning.plugIn();
                    const Clock::time_point back = Clock::now();
                    // A restarted device: its header again, then at its pace.
                    send("0\n5\n");
                    // Needs a thread of its own, since the player must go on sending lines while
                    // the file is watched. A return that brings nothing is entered as about 10
                    // seconds.
                    std::thread watch([&, grownFrom, back] {
                        while (sizeOf(path) <= grownFrom && Clock::now() < back + std::chrono::seconds(10))
                            std::this_thread::sleep_for(std::chrono::microseconds(100));
                        const std::lock_guard held(lock);
                        delaysMs.push_back(
                            std::chrono::duration<double, std::milli>(Clock::now() - back).count());
                    });
                    // 150 ticks of 20 lines make 3,000 lines, as many as in the first session.
                    for (Clock::time_point tick = back; tick < back + session;
                         tick += std::chrono::milliseconds(1)) {
                        std::this_thread::sleep_until(tick);
                        sendLines();
                    }
                    // The watcher must end before the round does, so that no earlier watcher is
                    // still looking when the next size is taken.
                    watch.join();
                } else {
                    send("0\n5\n");
                    for (int tick = 0; tick < 150; ++tick) {
                        sendLines();
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    }
                }
                // The last session ends with the device connected and its lines whole, so nothing
                // sent at the end has to be discarded.
                if (round == returns)
                    break;
                send("12");  // unfinished
                waitForTheRecorder();
                returning.unplug();
                std::this_thread::sleep_for(gone);
            }
            waitForTheRecorder();
            done = true;
        });
        runEventsUntil([&] { return done.load(); });
        player.join();
        // The last lines reach the charts.
        const std::size_t readings = std::size_t(std::count(expected.begin(), expected.end(), '\n')) - 2;
        // The header's two lines are no readings: 101 sessions of 3,000 lines give 303,002 line
        // ends and 303,000 points to wait for.
        auto* chart1 = form.findChild<chart::MeasurementChart*>(QStringLiteral("Chart1"));
        runEventsUntil([&] { return chart1->points(0).size() >= readings; });
        form.findChild<QAction*>(QStringLiteral("Stop recording"))->trigger();

        std::sort(delaysMs.begin(), delaysMs.end());
        state.counters["returns"] = double(delaysMs.size());
        state.counters["events"] = double(recorder->status().events);
        if (!delaysMs.empty()) {
            // With 100 returns this is index 50, the upper of the two middle values. The p99 below
            // falls on index 99, the last, and so equals the maximum.
            state.counters["median_return_ms"] = delaysMs[delaysMs.size() / 2];
            state.counters["p99_return_ms"] =
                delaysMs[std::min(delaysMs.size() - 1, delaysMs.size() * 99 / 100)];
            state.counters["max_return_ms"] = delaysMs.back();
        }
        state.counters["file_as_sent"] = fileBytes(path) == expected ? 1 : 0;
        state.counters["charts_equal_a_load"] = chartsEqualALoad(form, path) ? 1 : 0;
    }
}
BENCHMARK(BM_Reconnect)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
