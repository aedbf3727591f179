// SPDX-License-Identifier: GPL-3.0-or-later

// Plotting a whole file in chunks, on worker threads, against reading it line
// by line as playback does: the same points, failure, SampleX, LineText and
// place in the file, wherever chunk edges fall.
#include "plot_rest.h"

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
