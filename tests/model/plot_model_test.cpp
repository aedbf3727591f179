// SPDX-License-Identifier: GPL-3.0-or-later

// The model keeps a Load's readings once for both curves. Random runs of
// what plotting, following and out-of-memory take-backs do to it must leave
// its curves answering every query bit for bit as two stores of their own
// would; the curves go their own way exactly when they must.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "measurement/conversion_table.h"
#include "model/plot_model.h"

namespace model {

namespace {

using measurement::ConversionTable;
using Series = PlotModel::Series;

// The count is compared by value and the four doubles through sameBits, so a mean that differs in
// its last digit already fails.
bool sameStatistics(const YStatistics& a, const YStatistics& b) {
    return a.count == b.count && sameBits(a.lowest, b.lowest) && sameBits(a.highest, b.highest) &&
           sameBits(a.mean, b.mean) && sameBits(a.deviation, b.deviation);
}

// Every point, and the limits, statistics and searches of ranges the random
// source picks, far apart and near.
void expectSameAnswers(const Curve& got, const Curve& expected, std::mt19937& random,
                       const std::string& what) {
    // A failed ASSERT here leaves only this helper, not the test that called it; the random runs
    // therefore ask HasFailure afterwards. Equal sizes are needed before the loop may index both
    // curves.
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (!sameBits(got.x(i), expected.x(i)) || !sameBits(got.y(i), expected.y(i))) {
            // Stops at the first point that differs, since a batch may hold 70,000 of them and
            // each would add its own message.
            ADD_FAILURE() << what << ": point " << i;
            return;
        }
    }
    // With no points, size() - 1 below would wrap round to the largest std::size_t, and there
    // would be no point to take an X from.
    if (got.empty())
        return;
    std::uniform_int_distribution<std::size_t> index(0, got.size() - 1);
    for (int query = 0; query < 40; ++query) {
        const std::size_t a = index(random);
        const std::size_t b = index(random);
        // The first query takes the whole curve. The others order the two indexes and end one past
        // the larger, so a range holds at least one point: 7 and 3 give 3..8.
        const std::size_t begin = query == 0 ? 0 : std::min(a, b);
        const std::size_t end = query == 0 ? got.size() : std::max(a, b) + 1;
        const Limits gotLimits = got.yLimits(begin, end);
        const Limits expectedLimits = expected.yLimits(begin, end);
        EXPECT_TRUE(sameBits(gotLimits.minimum, expectedLimits.minimum) &&
                    sameBits(gotLimits.maximum, expectedLimits.maximum))
            << what << ": limits " << begin << ".." << end;
        EXPECT_TRUE(sameStatistics(got.yStatistics(begin, end), expected.yStatistics(begin, end)))
            << what << ": statistics " << begin << ".." << end;
        // Both ends lie off the range's own points: for X 4 to 9 this asks for 3.5 to 9.25. Where
        // a point was inserted half a unit below x(begin), the minimum falls exactly on it, which
        // tries the included end too.
        const Limits xRange{got.x(begin) - 0.5, got.x(end - 1) + 0.25};
        EXPECT_TRUE(sameStatistics(got.yStatisticsWithin(xRange), expected.yStatisticsWithin(xRange)))
            << what << ": statistics within " << begin << ".." << end;
        // This X is 0.2 above x(begin), near enough that a neighbour half a unit higher is still
        // farther away.
        EXPECT_EQ(got.nearestIndex(xRange.minimum + 0.7), expected.nearestIndex(xRange.minimum + 0.7))
            << what;
        EXPECT_EQ(got.lowerBound(xRange.minimum), expected.lowerBound(xRange.minimum)) << what;
    }
}

// The model, beside the same points in two stores of their own.
struct Plotted {
    PlotModel model;
    PointStore volts;
    PointStore degrees;

    // Without degrees only the volts' store takes the point, so from then on the two stores may
    // differ in size and index, and the model's curves must differ in the same way.
    void append(double x, double v, std::optional<double> d) {
        model.append(x, v, d);
        volts.append(x, v);
        if (d)
            degrees.append(x, *d);
    }
    // One run of bytes goes to both stores, each with its own table; the stores share nothing,
    // which is what makes them a reference for the model that does.
    void appendReadings(double firstX, const ConversionTable& table,
                        const std::vector<std::uint8_t>& lowBytes) {
        model.appendReadings(firstX, table.volts(), table.degrees(), lowBytes, nullptr);
        volts.appendTabulatedRun(firstX, table.volts(), lowBytes);
        degrees.appendTabulatedRun(firstX, table.degrees(), lowBytes);
    }
    void clearFrom(double x) {
        model.clearFrom(x);
        volts.clearFrom(x);
        degrees.clearFrom(x);
    }
    void clear() {
        model.clear();
        volts.clear();
        degrees.clear();
    }
};

// One level is drawn for the whole batch, and about three bytes in four take it while the rest are
// drawn afresh, so long stretches are nearly flat with odd values among them. The distribution is
// of int because the standard does not allow one of std::uint8_t.
std::vector<std::uint8_t> randomBytes(std::mt19937& random, std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    std::uniform_int_distribution<int> byte(0, 255);
    const int level = byte(random);
    for (std::uint8_t& b : bytes)
        b = std::uint8_t(random() % 4 == 0 ? byte(random) : level);
    return bytes;
}

TEST(PlotModel, CurvesAnswerAsTwoStoresOfTheirOwnThroughRandomRuns) {
    // Rising, falling and flat voltages; degrees follow volts.
    const ConversionTable tables[] = {ConversionTable(5, 0), ConversionTable(-5, 2.5), ConversionTable(0, 1)};
    // The seeds are fixed, so a failing run comes again when the test is repeated with the same
    // standard library.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        Plotted plotted;
        // Seed 1 starts with the second table, seed 3 with the first, so each table opens four of
        // the twelve runs.
        const ConversionTable* table = &tables[seed % 3];
        // The X that would continue the run; it stays a whole number, which the insert below
        // relies on.
        double nextX = 1;
        std::vector<std::string> done;
        for (int step = 0; step < 30; ++step) {
            // Out of a hundred: 40 batches, 15 groups of lines, 7 cuts, 6 voltages of their own, 5
            // missing degrees, 5 gaps, 6 changes of header, 8 clears and 8 inserts. Each branch
            // tests only its upper bound, so their order matters.
            const int action = std::uniform_int_distribution<int>(0, 99)(random);
            if (action < 40) {
                // A Load's batch, up to past a span.
                const std::vector<std::uint8_t> batch =
                    randomBytes(random, std::uniform_int_distribution<std::size_t>(1, 70'000)(random));
                plotted.appendReadings(nextX, *table, batch);
                // Readings lie one apart: 300 of them from X 1 take 1 to 300, and the next goes to
                // 301.
                nextX += double(batch.size());
                done.push_back("batch of " + std::to_string(batch.size()));
            } else if (action < 55) {
                // Lines one by one, as playback and following plot them.
                for (std::uint8_t b : randomBytes(random, 300))
                    plotted.append(nextX++, table->volts()[b], table->degrees()[b]);
                done.push_back("lines");
            } else if (action < 62) {
                // A take-back, as when memory runs out.
                plotted.clearFrom(nextX - double(std::uniform_int_distribution<int>(1, 80'000)(random)));
                // nextX is not taken back, so the next points leave a gap behind the cut: with
                // nextX 1001 and a cut at 601, plotting goes on at 1001.
                done.push_back("cut");
            } else if (action < 68) {
                plotted.append(nextX++, 1.0 / 3, table->degrees()[7]);
                done.push_back("a voltage of its own");
            } else if (action < 73) {
                // The volts gain a point here that the degrees lack, yet nextX moves on for both,
                // so the degrees' next point comes after a gap.
                plotted.append(nextX++, table->volts()[9], std::nullopt);
                done.push_back("degrees that overflowed");
            } else if (action < 78) {
                nextX += 10;
                done.push_back("gap");
            } else if (action < 84) {
                // Plots nothing by itself: the new table, which may be the same one again, shows
                // only in the next batch or line.
                table = &tables[std::uniform_int_distribution<std::size_t>(0, 2)(random)];
                done.push_back("another header");
            } else if (action < 92) {
                plotted.clear();
                nextX = 1;
                done.push_back("clear");
            } else {
                // Half a unit off the whole X values, so it falls between two points where the
                // curve reaches back that far: nextX 301 gives 200.5. Just after a clear it gives
                // -99.5, ahead of what follows. nextX stays, so two inserts in a row share an X.
                plotted.append(nextX - 100.5, -1, -2);
                done.push_back("insert");
            }
            std::string what = "seed " + std::to_string(seed) + ":";
            for (const std::string& d : done)
                what += " " + d + ",";
            // The checks draw from the same random source as the steps, so changing the number of
            // queries also changes all the steps that follow.
            expectSameAnswers(plotted.model.volts(), plotted.volts, random, what + " volts");
            expectSameAnswers(plotted.model.degrees(), plotted.degrees, random, what + " degrees");
            // Once the curves differ, later steps would mostly report the same difference again.
            if (testing::Test::HasFailure())
                return;
        }
    }
}

// Which curves go their own way, after batches of one header and then `then`.
TEST(PlotModel, ACurveGoesItsOwnWayOnlyWhereItsTableCannotShowItsPoints) {
    const ConversionTable table(5, 0);
    const ConversionTable another(1.5, 2);
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas must capture nothing; the tables are handed to
        // them instead.
        void (*then)(PlotModel& model, const ConversionTable& table, const ConversionTable& another);
        // What seesReadings must answer afterwards, here for Series1 and below for Series2: true
        // while the curve still reads the shared readings, false once it keeps points of its own.
        bool voltsSee;
        bool degreesSee;
    };
    const Case cases[] = {
        {"another batch of the header",
         [](PlotModel& m, const ConversionTable& t, const ConversionTable&) {
             const std::uint8_t bytes[] = {1, 2, 3};
             m.appendReadings(1001, t.volts(), t.degrees(), bytes, nullptr);
         },
         true, true},
        {"a line of the header",
         [](PlotModel& m, const ConversionTable& t, const ConversionTable&) {
             // Both values are entry 200 of their tables and X runs on from 1000, so a single line
             // can join the shared readings as one more byte.
             m.append(1001, t.volts()[200], t.degrees()[200]);
         },
         true, true},
        {"a cut", [](PlotModel& m, const ConversionTable&, const ConversionTable&) { m.clearFrom(500); },
         true, true},
        {"degrees that overflowed",
         [](PlotModel& m, const ConversionTable& t, const ConversionTable&) {
             m.append(1001, t.volts()[3], std::nullopt);
         },
         true, false},
        {"a voltage beyond the table",
         [](PlotModel& m, const ConversionTable& t, const ConversionTable&) {
             m.append(1001, 0.3, t.degrees()[3]);
         },
         false, true},
        {"a line at an X that does not run on",
         [](PlotModel& m, const ConversionTable& t, const ConversionTable&) {
             // The values are in the tables, but the readings end at X 1000 and only 1001 would
             // run on; X belongs to both curves, so both leave.
             m.append(2000, t.volts()[3], t.degrees()[3]);
         },
         false, false},
        {"a batch of another header",
         [](PlotModel& m, const ConversionTable&, const ConversionTable& a) {
             const std::uint8_t bytes[] = {1, 2, 3};
             m.appendReadings(1001, a.volts(), a.degrees(), bytes, nullptr);
         },
         false, false},
        {"a clear, then a batch of another header",
         [](PlotModel& m, const ConversionTable&, const ConversionTable& a) {
             // Clearing must forget the first header's tables as well as the points, or the new
             // batch could not be shared.
             m.clear();
             const std::uint8_t bytes[] = {1, 2, 3};
             m.appendReadings(1, a.volts(), a.degrees(), bytes, nullptr);
         },
         true, true},
    };
    for (const Case& c : cases) {
        PlotModel model;
        // Readings at X 1 to 1000. As 7 is odd, the first 256 of them take every byte value once.
        std::vector<std::uint8_t> bytes(1000);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = std::uint8_t(i * 7);
        model.appendReadings(1, table.volts(), table.degrees(), bytes, nullptr);
        c.then(model, table, another);
        EXPECT_EQ(model.seesReadings(Series::Series1), c.voltsSee) << c.name;
        EXPECT_EQ(model.seesReadings(Series::Series2), c.degreesSee) << c.name;
    }
}

// Curves plotted one point at a time from nothing keep their own from the
// start; a table that neither rises nor falls keeps its curve's own.
TEST(PlotModel, CurvesWithoutAUsableTableKeepTheirOwn) {
    PlotModel played;
    played.append(1, 2.5, -22);
    EXPECT_FALSE(played.seesReadings(Series::Series1));
    EXPECT_FALSE(played.seesReadings(Series::Series2));

    // All entries compare equal with ==, yet neighbours differ in their sign bit, so a search of
    // the table by value could not tell which byte was meant.
    measurement::LowByteTable zigzag{};
    for (std::size_t i = 0; i < zigzag.size(); ++i)
        zigzag[i] = i % 2 == 0 ? 0.0 : -0.0;  // equal neighbours of other bits
    const ConversionTable table(5, 0);
    PlotModel absurd;
    const std::uint8_t bytes[] = {0, 1, 2, 3};
    absurd.appendReadings(1, zigzag, table.degrees(), bytes, nullptr);
    EXPECT_FALSE(absurd.seesReadings(Series::Series1));
    // Each curve is judged by its own table: the degrees go on sharing although the volts cannot.
    EXPECT_TRUE(absurd.seesReadings(Series::Series2));
    // Byte 1 stands for -0.0. The sign is asked for directly because -0.0 == 0.0 would let a lost
    // sign pass.
    EXPECT_TRUE(std::signbit(absurd.volts().y(1)));
    EXPECT_EQ(absurd.degrees().y(3), table.degrees()[3]);
}

}  // namespace

}  // namespace model
