// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/plotting.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

#include "measurement/conversion_table.h"
#include "measurement/conversions.h"
#include "measurement/numbers.h"
#include "measurement/platform_file.h"
#include "membaca/failure.h"

namespace measurement {

namespace {

// Readings per batch handed to the window: large enough that the work of an
// append vanishes beside its readings', small enough to stay in the cache.
constexpr std::size_t batchLength = 1 << 14;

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

}  // namespace

void plotLine(MeasurementState& state, PlotView& view) {
    const std::int32_t reading = toInteger(state.LineText);
    const double volts = voltage(reading, state.Range, state.LowestPoint);
    state.SampleX += 1.0;
    // Degrees that overflow keep the voltage's point, then fail.
    std::optional<double> degreesOfVolts;
    try {
        degreesOfVolts = degrees(volts);
    } catch (const membaca::Failure&) {
        view.append(state.SampleX, volts, std::nullopt);
        throw;
    }
    view.append(state.SampleX, volts, degreesOfVolts);
}

void plotRest(MeasurementState& state, PlotView& view, ChunkPlan plan) {
    plotRest(state, view, plan, state.DataFile.file());
}

void plotRest(MeasurementState& state, PlotView& view, ChunkPlan plan, const ByteSource& bytes) {
    const ConversionTable table(state.Range, state.LowestPoint);
    ResumeAfterPlotted plotted(state.DataFile);
    const std::unique_ptr<BatchSummariser> summariser = view.summariser();
    // Declared after the guard: its workers stop before the reader moves.
    ChunkPipeline chunks(bytes, table, plotted.offset(), plan, batchLength, summariser.get());
    std::size_t readings = 0;
    for (;;) {
        const ConvertedChunk& chunk = chunks.next();
        std::size_t done = 0;
        for (std::size_t m = 0; m < chunk.marks().size(); ++m) {
            const ReadingsMark& mark = chunk.marks()[m];
            const LowBytes batch = chunk.lowBytes().subspan(done, mark.readings - done);
            view.appendReadings(state.SampleX + 1.0, table.volts(), table.degrees(), batch, chunk.summary(m));
            // SampleX only holds whole numbers, so adding the batch's length
            // at once gives what adding 1 per reading gives.
            state.SampleX += static_cast<double>(batch.size());
            state.LineText = chunk.lineBefore(m);
            readings += batch.size();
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
