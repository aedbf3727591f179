// SPDX-License-Identifier: GPL-3.0-or-later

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

namespace {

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
void PrintTo(const Outcome& outcome, std::ostream* out) {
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

std::string readingsFile(std::size_t lines) {
    return SampleText().lines(lines, [](std::size_t i) { return std::to_string(i * 37 % 1000); }).text();
}

// A file of readings with, now and then, lines that are not plain: the full
// rules' forms, bad text, CR, Ctrl-Z, NUL and long lines.
std::string randomFile(std::mt19937& random, const SampleText& header, std::size_t lines, int oddOneIn) {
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

std::vector<ChunkPlan> smallPlans(std::mt19937& random) {
    std::vector<ChunkPlan> plans = {{1, 0}, {2, 1}, {3, 2}, {5, 3}};
    for (int i = 0; i < 4; ++i)
        plans.push_back({1 + random() % 300, random() % 4});
    return plans;
}

}  // namespace

TEST_F(PlotRest, ChunksGiveWhatLineByLineGives) {
    std::mt19937 random(20240611);
    // The second header overflows the degrees of readings above 2, and the
    // third the voltage of readings above 248: those go the formula's way.
    const SampleText headers[] = {SampleText(), SampleText(), SampleText("0", "1.7e308"),
                                  SampleText("1.7e308", "1e307")};
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const SampleText& header = headers[round % std::size(headers)];
        const ReadingWay way(round % 4 != 3);
        const std::string file =
            folder.write("random.txt", randomFile(random, header, 50 + random() % 1500, 2 + round % 400));
        expectSameAsLineByLine(file, smallPlans(random));
        if (HasFailure())
            break;
    }
}

TEST_F(PlotRest, ChunksOfAPlainFileMeetEveryEdge) {
    const std::string text =
        SampleText()
            .lines(3000,
                   [](std::size_t i) { return std::to_string(i * 7 % 1000) + (i % 3 == 0 ? "\r" : ""); })
            .text();
    const std::string file = folder.write("plain.txt", text);
    std::vector<ChunkPlan> plans;
    for (std::size_t bytes = 1; bytes <= 40; ++bytes)
        plans.push_back({bytes, bytes % 4});
    plans.push_back(chunkPlanFor(text.size()));
    for (const bool mapped : bothWays) {
        const ReadingWay way(mapped);
        expectSameAsLineByLine(file, plans);
    }
}

// Stopped by the view: what was plotted stays, and the file goes on with the
// first line not plotted, as if read line by line to there.
TEST_F(PlotRest, StoppedChunksLeaveTheFileAfterThePointsPlotted) {
    std::mt19937 random(7);
    const std::string text =
        SampleText()
            .lines(100'000,
                   [&](std::size_t i) { return std::to_string(random() % 1000) + (i % 5 == 0 ? "\r" : ""); })
            .text();
    const std::string file = folder.write("long.txt", text);
    for (const ChunkPlan plan : {ChunkPlan{4096, 0}, ChunkPlan{1000, 2}, chunkPlanFor(text.size())}) {
        for (const std::size_t stopAfter : {std::size_t{1}, std::size_t{20'000}, std::size_t{70'000}}) {
            const Outcome stopped = inChunks(file, plan, stopAfter);
            ASSERT_FALSE(stopped.failure);
            ASSERT_GE(stopped.voltages.size(), stopAfter);
            ASSERT_LT(stopped.voltages.size(), 100'000u);
            EXPECT_EQ(stopped, lineByLine(file, stopped.voltages.size()));
        }
    }
}

// A read that fails stops plotting there: the points before stay, and the
// file goes on with the first line not plotted.
TEST_F(PlotRest, ReadFailureKeepsThePointsBeforeAndTheFileAtTheFirstLineNotPlotted) {
    readFailuresOrSkip();
    const std::string file = folder.write("long.txt", readingsFile(200'000));
    for (const auto& [mapped, plan] :
         {std::pair{true, ChunkPlan{10'000, 0}}, std::pair{true, ChunkPlan{10'000, 2}},
          std::pair{true, ChunkPlan{3000, 3}}, std::pair{false, ChunkPlan{10'000, 0}},
          std::pair{false, ChunkPlan{10'000, 2}}, std::pair{false, ChunkPlan{3000, 3}}}) {
        const ReadingWay way(mapped);
        MeasurementState state;
        MeddlingView view;
        open(state, view, file);
        int asked = 0;
        view.meddle = [&] {
            if (++asked == 3)
                failNextRead(EIO);
        };
        const auto failure = failureMessage([&] { plotRest(state, view, plan); });
        failNextRead(0);
        EXPECT_EQ(failure, "I/O error 5");
        const Outcome got = outcome(state, view, std::nullopt);
        EXPECT_GT(got.voltages.size(), 0u);
        EXPECT_LT(got.voltages.size(), 200'000u);
        EXPECT_EQ(got, lineByLine(file, got.voltages.size()));
    }
}

// Another program cuts the file short during the Load: reading ends where the
// file now ends (a line cut in two gives its first part), and nothing fails.
TEST_F(PlotRest, FileCutShortDuringTheLoadEndsWhereItEnds) {
    constexpr std::size_t lines = 300'000;
    const std::string text = readingsFile(lines);
    const std::uint64_t cutAt = text.size() / 2 + 1;  // inside a line
    const std::size_t wholeLinesBefore = static_cast<std::size_t>(
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(cutAt), '\n') - 2);
    const Outcome uncut = lineByLine(folder.write("uncut.txt", text), never);
    // Chunks small enough that the workers are still reading when the file
    // is cut.
    struct Row {
        bool mapped;
        ChunkPlan plan;
    };
    const Row rows[] = {
        {true, {10'000, 0}},  {true, {10'000, 2}},  {true, {50'000, 3}},
        {false, {10'000, 0}}, {false, {10'000, 2}}, {false, {50'000, 3}},
    };
    for (const auto& [mapped, plan] : rows) {
        const ReadingWay way(mapped);
        const std::string file = folder.write("cut.txt", text);
        MeasurementState state;
        MeddlingView view;
        open(state, view, file);
        view.meddle = [&] {
            if (std::filesystem::file_size(file) > cutAt)
                std::filesystem::resize_file(file, cutAt);
        };
        EXPECT_EQ(failureMessage([&] { plotRest(state, view, plan); }), std::nullopt);
        const Points& got = view.voltages();
        ASSERT_GE(got.size(), wholeLinesBefore);
        ASSERT_LT(got.size(), lines);
        // The last point may be a line's first part.
        EXPECT_TRUE(std::equal(got.begin(), got.end() - 1, uncut.voltages.begin()));
        EXPECT_EQ(view.degrees().size(), got.size());
        EXPECT_TRUE(state.DataFile.atEnd());
    }
}

// A file's bytes as a Load's chunks of chunkBytes see them, cut short at
// `cutAt` by another program just after the view for the chunk that holds
// it is handed out, when it lies in the first three quarters of the chunk:
// so that its lines run past the cut, where the page the file now ends in
// shows zeros and those after it fault.
class CutUnderItsView final : public ByteSource {
public:
    CutUnderItsView(const PlatformFile& file, std::string path, std::uint64_t cutAt, std::size_t chunkBytes)
        : file_(file), path_(std::move(path)), cutAt_(cutAt), chunkBytes_(chunkBytes) {}

    std::uint64_t size() const override { return file_.size(); }
    std::size_t readAt(std::uint64_t offset, char* data, std::size_t size) const override {
        return file_.readAt(offset, data, size);
    }
    std::span<const char> view(std::uint64_t offset, std::size_t size) const override {
        const std::span<const char> bytes = file_.view(offset, size);
        if (!bytes.empty() && offset <= cutAt_ && cutAt_ < offset + chunkBytes_ * 3 / 4 && !cut)
            std::filesystem::resize_file(path_, cutAt_), cut = true;
        return bytes;
    }
    bool viewsIntact(std::uint64_t end) const override { return file_.viewsIntact(end); }
    void doneWith(std::uint64_t offset, std::size_t size) const override { file_.doneWith(offset, size); }

    mutable bool cut = false;

private:
    const PlatformFile& file_;
    std::string path_;
    std::uint64_t cutAt_;
    std::size_t chunkBytes_;
};

// Cut short under the chunks' views of it, the file ends where it now ends,
// exactly as if it had been cut before the Load: the faults are caught, the
// zeros told apart, and the chunk that met them read again. One chunk at a
// time, so that no read races the cut.
TEST_F(PlotRest, FileCutShortUnderItsMappingEndsWhereItEnds) {
    const std::string text = readingsFile(300'000);
    const std::size_t large = chunkPlanFor(text.size()).chunkBytes;
    struct Row {
        const char* where;
        std::uint64_t cutAt;
        std::size_t chunkBytes;
    };
    const Row rows[] = {
        {"at a page's start", 40 * 4096, 10'000},
        {"just past a page's start", 40 * 4096 + 1, 10'000},
        {"inside a line, inside a page", 95'003, 10'000},
        {"at a page's start, in the second large chunk", 131 * 4096, large},
        {"inside a line, in the second large chunk", 600'001, large},
    };
    for (const Row& row : rows) {
        const Outcome expected = lineByLine(folder.write("cut-before.txt", text.substr(0, row.cutAt)), never);
        {
            const ChunkPlan plan{row.chunkBytes, 0};
            SCOPED_TRACE(std::string(row.where) + ", chunks of " + std::to_string(plan.chunkBytes) +
                         " bytes");
            const std::string file = folder.write("cut.txt", text);
            MeasurementState state;
            RecordingView view;
            open(state, view, file);
            if (state.DataFile.file().view(0, 1).empty())
                GTEST_SKIP() << "files are not mapped on this system";
            const CutUnderItsView bytes(state.DataFile.file(), file, row.cutAt, plan.chunkBytes);
            const auto failure = failureMessage([&] { plotRest(state, view, plan, bytes); });
            ASSERT_TRUE(bytes.cut);
            EXPECT_EQ(outcome(state, view, failure), expected);
            EXPECT_FALSE(state.DataFile.file().viewsIntact(0)) << "no fault was met";
        }
    }
}

// A byte the disk cannot read: chunks plot every whole line before it and
// then report the failure, as reading line by line does, wherever it lies
// against chunk edges; a line before it that fails is reported instead.
TEST_F(PlotRest, UnreadableByteEndsThePointsAfterTheWholeLinesBeforeIt) {
    readFailuresOrSkip();
    // A header of four bytes and readings of four ("123\n"): with chunks of
    // 4k + 2 bytes, the second chunk starts inside a line and the third at one.
    constexpr std::uint64_t dataStart = 4;
    const std::string plain =
        SampleText().lines(8000, [](std::size_t i) { return std::to_string(100 + i * 37 % 900); }).text();
    constexpr int fileEnd = -1;
    struct Case {
        const char* where;
        int chunk;  // the bad byte is `bytes` from this chunk's start, or from the file's end
        int bytes;
        bool failingLine;  // the line holding the second chunk's byte 40 fails
        const char* failure;
    };
    const char* const ioError = "I/O error 5";
    const Case cases[] = {
        {"in the header", 0, -3, false, ioError},
        {"at the first reading", 0, 0, false, ioError},
        {"at a chunk's first byte, inside a line", 1, 0, false, ioError},
        {"in the line across a chunk edge, past the chunk before", 1, 1, false, ioError},
        {"inside a chunk", 1, 100, false, ioError},
        {"at a chunk's last byte, its last line's end", 2, -1, false, ioError},
        {"in a chunk's look-ahead, after its last line", 2, 1, false, ioError},
        {"after a line that fails", 1, 100, true, "'1x3' is not a valid integer value"},
        {"past the last line", fileEnd, 0, false, ioError},
    };
    for (const auto& [mapped, chunkBytes] :
         {std::pair{true, std::uint64_t{1002}}, std::pair{true, std::uint64_t{10'002}},
          std::pair{false, std::uint64_t{1002}}, std::pair{false, std::uint64_t{10'002}}}) {
        const ReadingWay way(mapped);
        const auto at = [&](int chunk, int bytes) {
            return (chunk == fileEnd ? plain.size()
                                     : dataStart + chunkBytes * static_cast<std::uint64_t>(chunk)) +
                   static_cast<std::uint64_t>(bytes);
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.where) + ", chunks of " + std::to_string(chunkBytes) + " bytes");
            const std::uint64_t badByte = at(c.chunk, c.bytes);
            std::uint64_t stop = badByte;
            std::string text = plain;
            if (c.failingLine) {
                stop = at(1, 40) / 4 * 4;
                text.replace(stop, 3, "1x3");
            }
            const std::string file = folder.write("bad-byte.txt", text);
            const std::size_t wholeLines = stop < dataStart ? 0 : (stop - dataStart) / 4;

            const Outcome sequential =
                withBadByte(file, badByte, [](auto& state, auto& view) { plotLines(state, view, never); });
            EXPECT_EQ(sequential.failure, c.failure);
            EXPECT_EQ(sequential.voltages.size(), wholeLines);
            // Read no further than those lines, but for the failing one.
            Outcome expected = withBadByte(file, badByte, [&](auto& state, auto& view) {
                plotLines(state, view, wholeLines + (c.failingLine ? 1 : 0));
            });
            expected.failure = c.failure;
            for (const std::size_t workers : {0u, 2u}) {
                SCOPED_TRACE(std::to_string(workers) + " workers");
                EXPECT_EQ(withBadByte(file, badByte,
                                      [&](auto& state, auto& view) {
                                          plotRest(state, view, {chunkBytes, workers});
                                      }),
                          expected);
            }
        }
    }
}
