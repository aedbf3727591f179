// SPDX-License-Identifier: GPL-3.0-or-later

// Plotting the rest of a file when reading fails on the way: the points
// before stay, and the file is left where they end.
#include "plot_rest.h"

// A read that fails stops plotting there: the points before stay, and the
// file goes on with the first line not plotted.
TEST_F(PlotRest, ReadFailureKeepsThePointsBeforeAndTheFileAtTheFirstLineNotPlotted) {
    readFailuresOrSkip();
    const std::string file = folder.write("long.txt", readingsFile(200'000));
    for (const bool mapped : bothWays)
        for (const ChunkPlan plan : {ChunkPlan{10'000, 0}, ChunkPlan{10'000, 2}, ChunkPlan{3000, 3}}) {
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
    for (const bool mapped : bothWays)
        for (const ChunkPlan plan : {ChunkPlan{10'000, 0}, ChunkPlan{10'000, 2}, ChunkPlan{50'000, 3}}) {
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
        SCOPED_TRACE(std::string(row.where) + ", chunks of " + std::to_string(row.chunkBytes) + " bytes");
        const std::string file = folder.write("cut.txt", text);
        MeasurementState state;
        RecordingView view;
        open(state, view, file);
        if (state.DataFile.file().view(0, 1).empty())
            GTEST_SKIP() << "files are not mapped on this system";
        const CutUnderItsView bytes(state.DataFile.file(), file, row.cutAt, row.chunkBytes);
        const auto failure = failureMessage([&] { plotRest(state, view, {row.chunkBytes, 0}, bytes); });
        ASSERT_TRUE(bytes.cut);
        EXPECT_EQ(outcome(state, view, failure), expected);
        EXPECT_FALSE(state.DataFile.file().viewsIntact(0)) << "no fault was met";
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
    for (const bool mapped : bothWays)
        for (const std::uint64_t chunkBytes : {std::uint64_t{1002}, std::uint64_t{10'002}}) {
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

                const Outcome sequential = withBadByte(
                    file, badByte, [](auto& state, auto& view) { plotLines(state, view, never); });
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
