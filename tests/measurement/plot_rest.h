// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Plotting a whole file in chunks, on worker threads, against reading it line
// by line as playback does: the same points, failure, SampleX, LineText and
// place in the file, wherever chunk edges fall.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "failing_reads.h"
#include "failure_message.h"
#include "measurement/byte_source.h"
#include "measurement/operations.h"
#include "measurement/platform_file.h"
#include "measurement/plotting.h"
#include "recording_view.h"
#include "sample_text.h"
#include "temp_folder.h"

using namespace measurement;
using Points = std::vector<RecordingView::Point>;

// What plotting leaves behind, and the lines the file still gives.
struct Outcome {
    Points voltages;
    Points degrees;
    std::optional<std::string> failure;
    double sampleX;
    std::string lineText;
    std::uint64_t bytesRead;
    std::vector<std::string> linesLeft;

    bool operator==(const Outcome&) const = default;
};

// Enough to tell outcomes apart without printing every point.
inline void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << outcome.voltages.size() << " voltages, " << outcome.degrees.size() << " degrees, failure '"
         << outcome.failure.value_or("none").substr(0, 60) << "', SampleX " << outcome.sampleX
         << ", LineText '" << outcome.lineText.substr(0, 60) << "', " << outcome.bytesRead << " bytes read, "
         << outcome.linesLeft.size() << " lines left";
}

// Readings plotted before the view says stop, as RecordingView counts them.
constexpr std::size_t never = SIZE_MAX;

// The two ways a Load takes a file's bytes: in place through a mapping, or
// copied by reads. Files opened while one lives are read its way.
class ReadingWay {
public:
    explicit ReadingWay(bool mapped) : trace_(__FILE__, __LINE__, mapped ? "mapped" : "copied by reads") {
        PlatformFile::mapFiles(mapped);
    }
    ~ReadingWay() { PlatformFile::mapFiles(true); }
    ReadingWay(const ReadingWay&) = delete;
    ReadingWay& operator=(const ReadingWay&) = delete;

private:
    testing::ScopedTrace trace_;
};
constexpr bool bothWays[] = {true, false};

class PlotRest : public testing::Test {
protected:
    // The file's header read, as by a Load without "don't simulate" (whose
    // axis may refuse an absurd header's limits).
    void open(MeasurementState& state, RecordingView& view, const std::string& file) {
        FormCreate(state, view);
        view.dialogAnswer = file;
        failureMessage([&] { Button1Click(state, view); });
        ASSERT_TRUE(state.FileOpen);
    }

    Outcome outcome(MeasurementState& state, const RecordingView& view, std::optional<std::string> failure) {
        Outcome result{view.voltages(),
                       view.degrees(),
                       std::move(failure),
                       state.SampleX,
                       state.LineText,
                       state.DataFile.bytesRead(),
                       {}};
        for (int i = 0; i < 3 && !state.DataFile.atEnd(); ++i)
            result.linesLeft.push_back(state.DataFile.readLine());
        return result;
    }

    // Reads and plots line by line, at most `lines` of them.
    static void plotLines(MeasurementState& state, RecordingView& view, std::size_t lines) {
        for (std::size_t line = 0; line < lines && !state.DataFile.atEnd(); ++line) {
            state.DataFile.readLine(state.LineText);
            plotLine(state, view);
        }
    }

    Outcome lineByLine(const std::string& file, std::size_t lines) {
        MeasurementState state;
        RecordingView view;
        open(state, view, file);
        const auto failure = failureMessage([&] { plotLines(state, view, lines); });
        return outcome(state, view, failure);
    }

    // Reads the header and plots as `plot` does, with the byte at `badByte`
    // unreadable until then.
    Outcome withBadByte(const std::string& file, std::uint64_t badByte,
                        const std::function<void(MeasurementState&, RecordingView&)>& plot) {
        MeasurementState state;
        RecordingView view;
        FormCreate(state, view);
        view.dialogAnswer = file;
        failReadsAt(badByte, EIO);
        const auto failure = failureMessage([&] {
            Button1Click(state, view);
            plot(state, view);
        });
        failReadsAt(0, 0);
        return outcome(state, view, failure);
    }

    Outcome inChunks(const std::string& file, ChunkPlan plan, std::size_t stopAfter = never) {
        MeasurementState state;
        RecordingView view;
        open(state, view, file);
        view.stopPlottingAfter = stopAfter;
        const auto failure = failureMessage([&] { plotRest(state, view, plan); });
        // Worked out on the workers, each chunk's first index after the chunks before it.
        EXPECT_EQ(view.wrongSummaries, 0);
        return outcome(state, view, failure);
    }

    // Expects chunks to give what line by line gives, for every plan.
    void expectSameAsLineByLine(const std::string& file, const std::vector<ChunkPlan>& plans) {
        const Outcome expected = lineByLine(file, never);
        for (const ChunkPlan& plan : plans) {
            SCOPED_TRACE("chunks of " + std::to_string(plan.chunkBytes) + " bytes, " +
                         std::to_string(plan.workers) + " workers");
            EXPECT_EQ(inChunks(file, plan), expected);
        }
    }

    TempFolder folder;
};

// A RecordingView that does something more each time it is asked whether to
// go on, while the workers are converting chunks ahead.
class MeddlingView : public RecordingView {
public:
    std::function<void()> meddle;
    bool keepPlotting(const PlotProgress& progress) override {
        meddle();
        return RecordingView::keepPlotting(progress);
    }
};

inline std::string readingsFile(std::size_t lines) {
    return SampleText().lines(lines, [](std::size_t i) { return std::to_string(i * 37 % 1000); }).text();
}

// A file of readings with, now and then, lines that are not plain: the full
// rules' forms, bad text, CR, Ctrl-Z, NUL and long lines.
inline std::string randomFile(std::mt19937& random, const SampleText& header, std::size_t lines,
                              int oddOneIn) {
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::string odd[] = {
        "1234",
        "004294",
        "  12",
        "+7",
        "-300",
        "$FF",
        "x1a",
        "0X7f",
        "2147483647",
        "",
        "12 ",
        "1a",
        "\t9",
        "1\r2",
        "99999999999",
        "\x1a",
        "4\x1a",
        "+",
        std::string("1\0"
                    "2",
                    3),
        "\r",
        "-",
        "0x",
        "$",
        "1e3",
        "7\r\r",
    };
    std::string text =
        SampleText(header)
            .lines(lines,
                   [&](std::size_t) {
                       std::string line;
                       if (pick(oddOneIn) == 0) {
                           if (pick(8) == 0)
                               line = std::string(static_cast<std::size_t>(200 + pick(3000)),
                                                  "0123456789x"[pick(11)]);
                           else
                               line = odd[pick(static_cast<int>(std::size(odd)))];
                       } else {
                           const int digits = 1 + pick(3);
                           line = std::to_string(pick(digits == 1 ? 10 : digits == 2 ? 100 : 1000));
                       }
                       return pick(4) == 0 ? line + "\r" : line;
                   })
            .text();
    if (pick(3) == 0)
        text.pop_back();  // no final LF, or a lone CR at the end
    return text;
}

inline std::vector<ChunkPlan> smallPlans(std::mt19937& random) {
    std::vector<ChunkPlan> plans = {{1, 0}, {2, 1}, {3, 2}, {5, 3}};
    for (int i = 0; i < 4; ++i)
        plans.push_back({1 + random() % 300, random() % 4});
    return plans;
}
