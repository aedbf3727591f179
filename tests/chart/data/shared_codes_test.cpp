// SPDX-License-Identifier: GPL-3.0-or-later

// Two curves over the same readings keep the bytes once. Random runs of what
// plotting, following and out-of-memory take-backs do to them must leave the
// pair answering every query bit for bit as two stores of their own would.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "chart/point_store.h"
#include "measurement/conversion_table.h"

namespace chart {

namespace {

using measurement::ConversionTable;

// Stricter than ==, which takes -0.0 and 0.0 for equal, and also usable for a NaN, which == never
// finds equal to itself.
bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Mean and deviation must agree to the last bit, so both stores have to arrive at the same
// rounding.
bool sameStatistics(const YStatistics& a, const YStatistics& b) {
    return a.count == b.count && sameBits(a.lowest, b.lowest) && sameBits(a.highest, b.highest) &&
           sameBits(a.mean, b.mean) && sameBits(a.deviation, b.deviation);
}

// Every point, and the limits, statistics and searches of ranges the random
// source picks, far apart and near.
void expectSameAnswers(const PointStore& got, const PointStore& expected, std::mt19937& random,
                       const std::string& what) {
    // Leaves only this function when it fails; the caller has to look for failures itself.
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (!sameBits(got.x(i), expected.x(i)) || !sameBits(got.y(i), expected.y(i))) {
            ADD_FAILURE() << what << ": point " << i;
            return;
        }
    }
    if (got.empty())
        return;
    // Both ends are included, hence size - 1, which needs the store not to be empty.
    std::uniform_int_distribution<std::size_t> index(0, got.size() - 1);
    for (int query = 0; query < 40; ++query) {
        // Drawn from the source that also picks the actions of the test, so another number of
        // queries changes all later steps of a seed.
        const std::size_t a = index(random);
        const std::size_t b = index(random);
        // The first query takes the whole store. The others take two points in either order and,
        // with the 1 added to the end, hold at least one point.
        const std::size_t begin = query == 0 ? 0 : std::min(a, b);
        const std::size_t end = query == 0 ? got.size() : std::max(a, b) + 1;
        const Limits gotLimits = got.yLimits(begin, end);
        const Limits expectedLimits = expected.yLimits(begin, end);
        EXPECT_TRUE(sameBits(gotLimits.minimum, expectedLimits.minimum) &&
                    sameBits(gotLimits.maximum, expectedLimits.maximum))
            << what << ": limits " << begin << ".." << end;
        EXPECT_TRUE(sameStatistics(got.yStatistics(begin, end), expected.yStatistics(begin, end)))
            << what << ": statistics " << begin << ".." << end;
        // Reaches a little past the first and last point, so the limits of the range fall between
        // points on a plain run.
        const Limits xRange{got.x(begin) - 0.5, got.x(end - 1) + 0.25};
        EXPECT_TRUE(sameStatistics(got.yStatisticsWithin(xRange), expected.yStatisticsWithin(xRange)))
            << what << ": statistics within " << begin << ".." << end;
        EXPECT_EQ(got.nearestIndex(xRange.minimum + 0.7), expected.nearestIndex(xRange.minimum + 0.7))
            << what;
    }
}

// The two curves as plotting keeps them, sharing, beside two kept apart.
struct Curves {
    PointStore volts;
    PointStore degrees;
};

// Both pairs go through the same actions with the same values, so any difference in their answers
// comes from the sharing.
struct Pairs {
    Curves shared;
    Curves apart;
};

TEST(SharedCodes, APairAnswersAsTwoStoresOfTheirOwnThroughRandomRuns) {
    // Rising, falling and flat voltages; degrees follow volts.
    const ConversionTable tables[] = {ConversionTable(5, 0), ConversionTable(-5, 2.5), ConversionTable(0, 1)};
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        Pairs pairs;
        // A pointer, so that a later step can switch to another table in the middle of a seed.
        const ConversionTable* table = &tables[seed % 3];
        // X for the next point of both curves. It only grows until both are cleared, so runs and
        // lines go on at the end.
        double nextX = 1;
        // What the seed has done so far, for the failure message.
        std::vector<std::string> done;
        const auto bytes = [&random](std::size_t count) {
            std::vector<std::uint8_t> run(count);
            std::uniform_int_distribution<int> byte(0, 255);
            // About three bytes in four repeat this one, which gives stretches with few different
            // values.
            const int level = byte(random);
            for (std::uint8_t& b : run)
                b = std::uint8_t(random() % 4 == 0 ? byte(random) : level);
            return run;
        };
        for (int step = 0; step < 30; ++step) {
            // Of 100 draws about 40 are runs, 15 lines, 10 take-backs, 7 odd values, 6 gaps, 6
            // table changes, 8 clears and 8 inserts.
            const int action = std::uniform_int_distribution<int>(0, 99)(random);
            if (action < 40) {
                // A Load's run, up to past a span.
                const std::vector<std::uint8_t> run =
                    bytes(std::uniform_int_distribution<std::size_t>(1, 70'000)(random));
                // The volts must come first: the degrees then go beside bytes that are already in
                // place.
                pairs.shared.volts.appendTabulatedRun(nextX, table->volts(), run);
                pairs.shared.degrees.appendTabulatedRunBeside(pairs.shared.volts, nextX, table->degrees(),
                                                              run);
                pairs.apart.volts.appendTabulatedRun(nextX, table->volts(), run);
                pairs.apart.degrees.appendTabulatedRun(nextX, table->degrees(), run);
                nextX += double(run.size());
                done.push_back("run of " + std::to_string(run.size()));
            } else if (action < 55) {
                // Lines one by one, as playback and following plot them.
                const std::vector<std::uint8_t> run = bytes(300);
                for (std::uint8_t b : run) {
                    for (Curves* curves : {&pairs.shared, &pairs.apart}) {
                        // Passed as doubles, without the byte they came from, unlike the runs
                        // above.
                        curves->volts.append(nextX, table->volts()[b]);
                        curves->degrees.append(nextX, table->degrees()[b]);
                    }
                    ++nextX;
                }
                done.push_back("lines");
            } else if (action < 65) {
                // A take-back of both, or of one curve alone.
                const double from = nextX - double(std::uniform_int_distribution<int>(1, 80'000)(random));
                // With the degrees cut alone, the volts must keep the points that both had.
                const bool alone = random() % 2 == 0;
                for (Curves* curves : {&pairs.shared, &pairs.apart}) {
                    curves->degrees.clearFrom(from);
                    if (!alone)
                        curves->volts.clearFrom(from);
                }
                done.push_back(alone ? "cut of degrees" : "cut of both");
            } else if (action < 72) {
                // One curve's value beyond its table.
                for (Curves* curves : {&pairs.shared, &pairs.apart}) {
                    // The degrees get an ordinary value of their table at the same X, so from here
                    // the two curves no longer stand for the same bytes.
                    curves->volts.append(nextX, 1.0 / 3);
                    curves->degrees.append(nextX, table->degrees()[7]);
                }
                ++nextX;
                done.push_back("a value of its own");
            } else if (action < 78) {
                // Leaves ten X free, so the next append no longer follows the last point at a
                // distance of 1.
                nextX += 10;
                done.push_back("gap");
            } else if (action < 84) {
                // May pick the table already in use.
                table = &tables[std::uniform_int_distribution<std::size_t>(0, 2)(random)];
                done.push_back("another header");
            } else if (action < 92) {
                // Clearing the volts alone must not touch the degrees, which may share their
                // bytes.
                const bool both = random() % 2 == 0;
                for (Curves* curves : {&pairs.shared, &pairs.apart}) {
                    curves->volts.clear();
                    if (both)
                        curves->degrees.clear();
                }
                // Only when both are empty: otherwise the degrees still hold points up to nextX,
                // and starting again at 1 would turn the coming appends into inserts.
                if (both)
                    nextX = 1;
                done.push_back(both ? "clear of both" : "clear of volts");
            } else {
                // Into the degrees alone and between whole X, so their points move up while those
                // of the volts stay.
                for (Curves* curves : {&pairs.shared, &pairs.apart})
                    curves->degrees.append(nextX - 100.5, -1);
                done.push_back("insert");
            }
            std::string what = "seed " + std::to_string(seed) + ":";
            for (const std::string& d : done)
                what += " " + d + ",";
            // After every step, so a failure belongs to the last action in the list.
            expectSameAnswers(pairs.shared.volts, pairs.apart.volts, random, what + " volts");
            expectSameAnswers(pairs.shared.degrees, pairs.apart.degrees, random, what + " degrees");
            // Ends the whole test at the first step that fails, since later steps would only
            // repeat the difference.
            if (testing::Test::HasFailure())
                return;
        }
    }
}

}  // namespace

}  // namespace chart
