// Reading and converting alone: the reader, the integer rule, the voltage and
// the degrees of every reading, with no window.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "measurement/conversion_table.h"
#include "measurement/numbers.h"
#include "measurement/sample_file.h"
#include "sample_files.h"

namespace {

void BM_ReadAndConvert(benchmark::State& state) {
    const std::string path = sampleFileWith(static_cast<std::size_t>(state.range(0)));
    measurement::SampleFile file;
    std::string line;
    for (auto _ : state) {
        file.open(path);
        file.readLine(line);
        const double lowestPoint = measurement::toReal(line, '.');
        file.readLine(line);
        const double range = measurement::toReal(line, '.');
        // The same steps as plotting a whole file, without the window.
        const measurement::ConversionTable table(range, lowestPoint);
        std::string_view view;
        double sum = 0;
        while (file.nextLine(view)) {
            const std::int32_t reading = measurement::toReading(view);
            sum += table.voltageOf(reading) + table.degreesOf(reading);
        }
        benchmark::DoNotOptimize(sum);
        file.close();
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ReadAndConvert)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
