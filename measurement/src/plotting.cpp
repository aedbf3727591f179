// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/plotting.h"

#include <algorithm>

#include "measurement/conversion_table.h"
#include "measurement/conversions.h"
#include "measurement/numbers.h"
#include "measurement/platform_file.h"

namespace measurement {

namespace {

using Series = PlotView::Series;

// Readings per run handed to the window: large enough that the per-append
// work of the window vanishes, small enough to stay in the cache.
constexpr std::size_t runLength = 1 << 14;

// Moves the reader on to the end of what was plotted, however plotting ends.
class ResumeAfterPlotted {
public:
    explicit ResumeAfterPlotted(SampleFile& file) : file_(file), offset_(file.bytesRead()) {}
    ~ResumeAfterPlotted() { file_.resumeAt(offset_); }
    ResumeAfterPlotted(const ResumeAfterPlotted&) = delete;
    ResumeAfterPlotted& operator=(const ResumeAfterPlotted&) = delete;

    std::uint64_t offset() const { return offset_; }
    // Positions never go back: a chunk that found the file cut short may
    // place the end before the last line plotted.
    void moveTo(std::uint64_t offset) { offset_ = std::max(offset_, offset); }

private:
    SampleFile& file_;
    std::uint64_t offset_;
};

// Runs `append`, which appends points from firstX on. The curves stay
// paired: where the view fails to append (out of memory), the points from
// firstX on are taken back from both.
template <class Append>
void appendPaired(PlotView& view, double firstX, const Append& append) {
    try {
        append();
    } catch (...) {
        view.clearFrom(Series::Series1, firstX);
        view.clearFrom(Series::Series2, firstX);
        throw;
    }
}

}  // namespace

void plotLine(MeasurementState& state, PlotView& view) {
    const std::int32_t reading = toInteger(state.LineText);
    const double volts = voltage(reading, state.Range, state.LowestPoint);
    state.SampleX += 1.0;
    const double x = state.SampleX;
    appendPaired(view, x, [&] { view.append(Series::Series1, x, volts); });
    const double degreesOfVolts = degrees(volts);  // its overflow keeps the voltage
    appendPaired(view, x, [&] { view.append(Series::Series2, x, degreesOfVolts); });
}

void plotRest(MeasurementState& state, PlotView& view, ChunkPlan plan) {
    plotRest(state, view, plan, state.DataFile.file());
}

void plotRest(MeasurementState& state, PlotView& view, ChunkPlan plan, const ByteSource& bytes) {
    const ConversionTable table(state.Range, state.LowestPoint);
    ResumeAfterPlotted plotted(state.DataFile);
    // Declared after the guard: its workers stop before the reader moves.
    // Where a view that holds every point since X 1 keeps the next one.
    const std::size_t firstIndex =
        state.SampleX >= 0 && state.SampleX < 0x1p53 ? static_cast<std::size_t>(state.SampleX) : 0;
    ChunkPipeline chunks(bytes, table, plotted.offset(), plan, runLength, firstIndex);
    std::size_t readings = 0;
    for (;;) {
        const ConvertedChunk& chunk = chunks.next();
        std::size_t done = 0;
        for (std::size_t m = 0; m < chunk.marks().size(); ++m) {
            const ReadingsMark& mark = chunk.marks()[m];
            const LowByteSummary& summary = chunk.summaries()[m];
            const LowByteRun run = chunk.lowBytes().subspan(done, mark.readings - done);
            // SampleX only holds whole numbers, so adding the run's length at
            // once gives what adding 1 per reading gives.
            const double firstX = state.SampleX + 1.0;
            appendPaired(view, firstX, [&] {
                view.appendTabulatedRun(Series::Series1, firstX, table.volts(), run, summary);
                view.appendTabulatedRun(Series::Series2, firstX, table.degrees(), run, summary);
            });
            state.SampleX += static_cast<double>(run.size());
            chunk.lineBefore(mark.offset, state.LineText);
            readings += run.size();
            done = mark.readings;
            plotted.moveTo(mark.offset);
            if (!view.keepPlotting({readings, mark.offset, state.DataFile.fileBytes()}))
                return;
        }
        switch (chunk.end()) {
        case ChunkEnd::more:
            break;
        case ChunkEnd::dataEnded:
            plotted.moveTo(chunk.endOffset());
            return;
        case ChunkEnd::failed:
            if (chunk.stoppedAtLine()) {
                state.LineText = chunk.stopLine();
                plotted.moveTo(chunk.endOffset());
            }
            std::rethrow_exception(chunk.failure());
        case ChunkEnd::overflows:
            state.LineText = chunk.stopLine();
            plotted.moveTo(chunk.endOffset());
            plotLine(state, view);  // throws, leaving what plotLine leaves
            return;
        }
    }
}

}  // namespace measurement
