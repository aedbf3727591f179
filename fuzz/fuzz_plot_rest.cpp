// SPDX-License-Identifier: GPL-3.0-or-later

// Plotting a whole file in chunks against plotting it line by line. The input's
// first three bytes choose the plan (chunks of 1 to 64 bytes, so that chunk
// edges fall everywhere; 0 to 3 workers), the header values (one that
// overflows some readings' conversions, now and then) and after how many asks
// the view stops plotting; the rest is the file. Both ways must leave the same
// points (bit for bit), failure, SampleX, LineText and place in the file.

#include <unistd.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "measurement/failure.h"
#include "measurement/plot_view.h"
#include "measurement/plotting.h"
#include "property.h"
#include "scratch_file.h"

namespace {

// Keeps the points as bit patterns, and says stop at the stopAt-th ask.
class PointsPlot : public measurement::PlotView {
public:
    std::vector<std::uint64_t> points[2];  // X and Y in turn
    std::size_t stopAt = SIZE_MAX;
    std::size_t asked = 0;

    void append(double x, double volts, std::optional<double> degrees) override {
        add(0, x, volts);
        if (degrees)
            add(1, x, *degrees);
    }
    void clear() override {}
    void clearFrom(double) noexcept override {}
    bool keepPlotting(const PlotProgress&) override { return ++asked < stopAt; }
    void setAxisMaximum(double) override {}
    void setAxisMinimum(double) override {}

private:
    void add(int curve, double x, double y) {
        points[curve].push_back(std::bit_cast<std::uint64_t>(x));
        points[curve].push_back(std::bit_cast<std::uint64_t>(y));
    }
};

struct Outcome {
    std::vector<std::uint64_t> points[2];
    std::string failure;
    double sampleX;
    std::string lineText;
    std::uint64_t bytesRead;
    std::vector<std::string> linesLeft;
};

// The header's two lines are taken as read; their values come from `headers`.
struct Header {
    double lowestPoint;
    double range;
};
constexpr Header headers[] = {{0, 5}, {0, 1.7e308}, {1.7e308, 1e307}, {-3, 255}};

void start(measurement::MeasurementState& state, const Header& header) {
    state.DataFile.open(fuzz::scratchPath());
    state.DataFile.readLine(state.LineText);
    state.DataFile.readLine(state.LineText);
    state.LowestPoint = header.lowestPoint;
    state.Range = header.range;
    state.SampleX = -1.0;
    state.FileOpen = true;
}

template <class Plot>
Outcome plotted(const Header& header, PointsPlot& view, Plot plot) {
    measurement::MeasurementState state;
    start(state, header);
    Outcome outcome;
    try {
        plot(state);
    } catch (const measurement::Failure& failure) {
        outcome.failure = failure.message();
    }
    outcome.points[0] = view.points[0];
    outcome.points[1] = view.points[1];
    outcome.sampleX = state.SampleX;
    outcome.lineText = state.LineText;
    outcome.bytesRead = state.DataFile.bytesRead();
    for (int i = 0; i < 2 && !state.DataFile.atEnd(); ++i)
        outcome.linesLeft.push_back(state.DataFile.readLine());
    return outcome;
}

void compare(const Outcome& chunks, const Outcome& lines, std::string_view input) {
    const auto differ = [&](const char* what) {
        fuzz::violated(std::string("in chunks and line by line, ") + what + " differ", input);
    };
    if (chunks.points[0] != lines.points[0])
        differ("voltages");
    if (chunks.points[1] != lines.points[1])
        differ("degrees");
    if (chunks.failure != lines.failure)
        differ(("failures ('" + fuzz::escaped(chunks.failure) + "', '" + fuzz::escaped(lines.failure) + "')")
                   .c_str());
    if (chunks.sampleX != lines.sampleX)
        differ("SampleX");
    if (chunks.lineText != lines.lineText)
        differ("LineText");
    if (chunks.bytesRead != lines.bytesRead)
        differ("places in the file");
    if (chunks.linesLeft != lines.linesLeft)
        differ("lines left");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const measurement::ChunkPlan plan{1u + data[0] % 64, data[0] / 64u};
    const Header& header = headers[data[1] % std::size(headers)];
    const std::size_t stopAt = data[1] / 4u == 0 ? SIZE_MAX : data[1] / 4u;
    fuzz::writeScratch(input.substr(2));

    PointsPlot inChunks;
    inChunks.stopAt = stopAt;
    const Outcome chunks = plotted(header, inChunks, [&](measurement::MeasurementState& state) {
        measurement::plotRest(state, inChunks, plan);
    });
    // As many lines as the chunks plotted before the view said stop.
    const std::size_t lines = inChunks.asked == stopAt ? inChunks.points[0].size() / 2 : SIZE_MAX;
    PointsPlot oneByOne;
    const Outcome lineByLine = plotted(header, oneByOne, [&](measurement::MeasurementState& state) {
        for (std::size_t line = 0; line < lines && !state.DataFile.atEnd(); ++line) {
            state.DataFile.readLine(state.LineText);
            measurement::plotLine(state, oneByOne);
        }
    });
    compare(chunks, lineByLine, input);
    // libFuzzer may end the process without running exit handlers.
    ::unlink(fuzz::scratchPath().c_str());
    return 0;
}
