// SPDX-License-Identifier: GPL-3.0-or-later

// `membaca --alarms` beside `membaca --export-csv /dev/null` on the same
// file, each the whole program in a process of its own: both load the file
// into the model, then one looks for excursions (whole spans and blocks
// within the limits skipped from their summaries), the other writes every
// point. The alarm's limits are crossed now and then by the wave's level.
#include <benchmark/benchmark.h>

#include <QProcess>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>

#include "offscreen_application.h"
#include "sample_files.h"

namespace {

constexpr std::uintmax_t GB = 1'000'000'000;
constexpr std::size_t keptFrom = 100'000'000;

void BM_Alarms(benchmark::State& state) {
    ensureOffscreenApplication();
    const bool alarms = state.range(0) != 0;
    const auto readings = static_cast<std::size_t>(state.range(1));
    const std::optional<std::string> file =
        readings < keptFrom ? std::optional(sampleFileWith(readings)) : keptSampleFileWith(readings, 8 * GB);
    if (!file) {
        state.SkipWithError("skipped: writing its sample file needs 8 GB free in the build folder");
        return;
    }
    // About 100 °C and -60 °C: the wave's bytes 191 and 108, for a second at 1 kHz.
    const QStringList arguments =
        alarms ? QStringList{"--alarms", "--alarm-above", "100",  "--alarm-below",
                             "-60",      "--alarm-after", "1000", QString::fromStdString(*file)}
               : QStringList{"--export-csv", "/dev/null", QString::fromStdString(*file)};
    qint64 lines = 0;
    for (auto _ : state) {
        QProcess program;
        program.setStandardErrorFile(QProcess::nullDevice());
        if (!alarms)
            program.setStandardOutputFile(QProcess::nullDevice());
        program.start(QStringLiteral(MEMBACA_PROGRAM), arguments);
        if (!program.waitForFinished(-1) || program.exitStatus() != QProcess::NormalExit) {
            state.SkipWithError("membaca did not end");
            return;
        }
        const int expected = alarms ? 3 : 0;
        if (program.exitCode() != expected && !(alarms && program.exitCode() == 0)) {
            state.SkipWithError("membaca failed");
            return;
        }
        if (alarms)
            lines = program.readAllStandardOutput().count('\n');
    }
    if (alarms)
        state.counters["excursions"] = double(lines - 1);
}
BENCHMARK(BM_Alarms)
    ->ArgNames({"alarms", ""})
    ->ArgsProduct({{0, 1}, {10'000'000, 1'000'000'000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
