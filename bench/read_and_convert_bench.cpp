// Reading and converting alone: the reader, the integer rule, the voltage and
// the degrees of every reading, with no window.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <vector>

#include "measurement/conversion_table.h"
#include "measurement/numbers.h"
#include "measurement/sample_file.h"
#include "sample_files.h"

namespace {

void BM_ReadAndConvert(benchmark::State& state) {
    const std::string path = sampleFileWith(static_cast<std::size_t>(state.range(0)));
    measurement::SampleFile file;
    std::string line;
    constexpr std::size_t batchSize = 1 << 14;
    std::vector<double> volts(batchSize);
    std::vector<double> degrees(batchSize);
    for (auto _ : state) {
        file.open(path);
        file.readLine(line);
        const double lowestPoint = measurement::toReal(line, '.');
        file.readLine(line);
        const double range = measurement::toReal(line, '.');
        // The same steps as plotting a whole file, without the window: the
        // values go to batches, as they go to the window's.
        const measurement::ConversionTable table(range, lowestPoint);
        std::array<std::string_view, 1024> lines;
        std::size_t inBatch = 0;
        while (const std::size_t count = file.nextLines(lines)) {
            for (std::size_t line = 0; line < count; ++line) {
                const std::int32_t reading = measurement::toReading(lines[line]);
                volts[inBatch] = table.voltageOf(reading);
                degrees[inBatch] = table.degreesOf(reading);
                if (++inBatch == batchSize) {
                    benchmark::DoNotOptimize(volts.data());
                    benchmark::DoNotOptimize(degrees.data());
                    benchmark::ClobberMemory();
                    inBatch = 0;
                }
            }
        }
        benchmark::DoNotOptimize(volts.data());
        benchmark::DoNotOptimize(degrees.data());
        benchmark::ClobberMemory();
        file.close();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ReadAndConvert)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
