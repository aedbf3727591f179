// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "model/point_store.h"

namespace model {

namespace {

using Points = std::vector<std::pair<double, double>>;

// Reads the points back by index, so comparing the result checks their order as well as their
// values.
Points stored(const PointStore& store) {
    Points points;
    for (std::size_t i = 0; i < store.size(); ++i)
        points.emplace_back(store.x(i), store.y(i));
    return points;
}

// Appends one at a time in the order given, unsorted, so the store itself has to find each point's
// place.
PointStore storeOf(const Points& points) {
    PointStore store;
    for (const auto& [x, y] : points)
        store.append(x, y);
    return store;
}

TEST(PointStore, KeepsAscendingXWithEqualXAfterTheExistingPoints) {
    struct Case {
        const char* name;
        Points inserted;
        Points expected;
    };
    // The Ys tell points of equal X apart. In "equal X inside" they are ten times X plus the order
    // of arrival: 20, 21 and 22 come at X 2 with others in between, and must be read back in that
    // order.
    const Case cases[] = {
        {"run", {{0, 5}, {1, 6}, {2, 7}}, {{0, 5}, {1, 6}, {2, 7}}},
        {"run from elsewhere", {{-3.5, 1}, {-2.5, 2}, {-1.5, 3}}, {{-3.5, 1}, {-2.5, 2}, {-1.5, 3}}},
        {"gap, then a run again", {{0, 1}, {1, 2}, {5, 3}, {6, 4}}, {{0, 1}, {1, 2}, {5, 3}, {6, 4}}},
        {"equal X at the end", {{0, 1}, {1, 2}, {1, 3}, {2, 4}}, {{0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        {"equal X inside",
         {{2, 20}, {3, 30}, {2, 21}, {1, 10}, {1, 11}, {3, 31}, {2, 22}},
         {{1, 10}, {1, 11}, {2, 20}, {2, 21}, {2, 22}, {3, 30}, {3, 31}}},
        {"before the first", {{5, 1}, {6, 2}, {4, 3}}, {{4, 3}, {5, 1}, {6, 2}}},
        {"between", {{0, 1}, {1, 2}, {2, 3}, {0.5, 4}}, {{0, 1}, {0.5, 4}, {1, 2}, {2, 3}}},
        {"run goes on after an insert",
         {{0, 1}, {1, 2}, {0.5, 3}, {2, 4}},
         {{0, 1}, {0.5, 3}, {1, 2}, {2, 4}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stored(storeOf(c.inserted)), c.expected) << c.name;
}

TEST(PointStore, RunInsertPlacesEachYAsInsertingOneByOneWould) {
    struct Case {
        const char* name;
        Points before;
        double firstX;
        std::vector<double> ys;
        Points expected;
    };
    // The run's Ys take firstX, firstX + 1 and so on, each going behind old points of the same X.
    // Among old points at 0 to 3, a run of 5, 6, 7, 8 from X 1 interleaves: 5 follows the old
    // point at 1, 6 the one at 2, 7 the one at 3, and 8 ends up alone at 4. An empty run changes
    // nothing, even with an X before the first point.
    const Case cases[] = {
        {"into an empty store", {}, 0, {1, 2}, {{0, 1}, {1, 2}}},
        {"going on from the last point", {{0, 1}}, 1, {2, 3}, {{0, 1}, {1, 2}, {2, 3}}},
        {"after a gap", {{0, 1}}, 7.25, {2, 3}, {{0, 1}, {7.25, 2}, {8.25, 3}}},
        {"from the last X", {{0, 1}, {1, 2}}, 1, {3, 4}, {{0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        {"among old points of equal X",
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}},
         1,
         {5, 6, 7, 8},
         {{0, 1}, {1, 2}, {1, 5}, {2, 3}, {2, 6}, {3, 4}, {3, 7}, {4, 8}}},
        {"between old points",
         {{0, 1}, {1, 2}, {2, 3}},
         0.5,
         {5, 6},
         {{0, 1}, {0.5, 5}, {1, 2}, {1.5, 6}, {2, 3}}},
        {"before every point", {{10, 1}, {11, 2}}, 0, {5, 6}, {{0, 5}, {1, 6}, {10, 1}, {11, 2}}},
        {"nothing", {{0, 1}}, -5, {}, {{0, 1}}},
    };
    for (const Case& c : cases) {
        PointStore store = storeOf(c.before);
        store.appendRun(c.firstX, c.ys);
        EXPECT_EQ(stored(store), c.expected) << c.name;
    }
}

// A file's points arrive as low bytes and their header's table; single points
// (playback) and other headers' tables may follow. Whatever form the store
// keeps them in, they read back as the doubles they stand for.
TEST(PointStore, TabulatedRunsReadBackAsTheirValues) {
    measurement::LowByteTable volts;
    measurement::LowByteTable shifted;  // the same values under other bytes
    measurement::LowByteTable other;    // new values: more than 256 in all
    for (std::size_t i = 0; i < 256; ++i) {
        volts[i] = double(i) * 5.0 / 255.0;
        shifted[i] = volts[(i + 1) % 256];
        // From -0.5 down to -255.5, so no entry equals one of volts, and the two tables together
        // have more values than a byte can code.
        other[i] = -double(i) - 0.5;
    }
    volts[0] = -0.0;  // kept apart from 0.0, bit for bit
    shifted[7] = 0.0;
    std::vector<std::uint8_t> file(2'200'000);  // crosses a chunk
    // The remainder keeps the bytes within 0 to 250, so a file never uses the table's last five
    // entries; 255 first comes with the few bytes below.
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = std::uint8_t((i * 31) % 251);
    // Byte 0 is -0.0 in volts and byte 7 is 0.0 in shifted, so these few bytes bring in both
    // zeros.
    const std::vector<std::uint8_t> few{0, 7, 255, 3};

    struct Step {
        double firstX;
        // Tables and bytes are only pointed to and must outlive the cases.
        const measurement::LowByteTable* table;  // null: one point at firstX with Y `y`
        const std::vector<std::uint8_t>* lowBytes;
        double y = 0;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The X values decide whether a step runs on. The file's 2,200,000 points from X 0 end at
    // 2,199,999, so a step at 2,200,000 continues them; after four points from X 0 the next step
    // continues at 4. The last case starts between old points, at 1.5, and then on an X already
    // taken, at 2.
    const Case cases[] = {
        {"a file in batches", {{0, &volts, &file}, {2'200'000, &volts, &few}}},
        {"another header, same values", {{0, &volts, &file}, {2'200'000, &shifted, &few}}},
        {"another header, new values", {{0, &volts, &few}, {4, &other, &file}, {2'200'004, &volts, &few}}},
        {"playback after a file",
         {{0, &volts, &few}, {4, nullptr, nullptr, 2.5}, {5, nullptr, nullptr, volts[3]}}},
        {"a file after a gap", {{5, nullptr, nullptr, 1}, {10, &volts, &few}}},
        {"a file among points", {{0, &volts, &few}, {1.5, &other, &few}, {2, &shifted, &few}}},
    };
    for (const Case& c : cases) {
        // Both stores take the same steps, one as bytes with a table and the other as the doubles
        // these stand for, so the plain store says what the tabulated one must answer.
        PointStore tabulated;
        PointStore plain;
        for (const Step& step : c.steps) {
            // A step without a table has no bytes either, so it must be dealt with before both
            // pointers are used.
            if (!step.table) {
                tabulated.append(step.firstX, step.y);
                plain.append(step.firstX, step.y);
                continue;
            }
            tabulated.appendTabulatedRun(step.firstX, *step.table, *step.lowBytes);
            std::vector<double> ys;
            for (std::uint8_t lowByte : *step.lowBytes)
                ys.push_back((*step.table)[lowByte]);
            plain.appendRun(step.firstX, ys);
        }
        ASSERT_EQ(tabulated.size(), plain.size()) << c.name;
        // One flag for the whole comparison, which ends at the first difference, instead of an
        // expectation for each of more than two million points. The Ys are compared by their bits,
        // as == would take 0.0 for -0.0.
        bool same = true;
        for (std::size_t i = 0; i < plain.size() && same; ++i)
            same = tabulated.x(i) == plain.x(i) &&
                   std::bit_cast<std::uint64_t>(tabulated.y(i)) == std::bit_cast<std::uint64_t>(plain.y(i));
        EXPECT_TRUE(same) << c.name;
        // Limits are asked for separately, since a store may find them without reading back each
        // point.
        const Limits limits = tabulated.yLimits(0, tabulated.size());
        const Limits expected = plain.yLimits(0, plain.size());
        EXPECT_EQ(limits.minimum, expected.minimum) << c.name;
        EXPECT_EQ(limits.maximum, expected.maximum) << c.name;
    }
}

TEST(PointStore, InsertMovesPointsUpAcrossChunks) {
    // More points than one chunk holds.
    const std::size_t count = 5'000'000;
    PointStore store;
    std::vector<double> ys(count);
    for (std::size_t i = 0; i < count; ++i)
        ys[i] = double(i % 1000);
    store.appendRun(0, ys);
    // Goes between X 1 and 2, so it becomes index 2 and everything from there on moves up by one.
    store.append(1.5, -1);
    ASSERT_EQ(store.size(), count + 1);
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{1} << 21,
                          (std::size_t{1} << 21) + 1, count}) {
        // Indexes 0 and 1 lie below the insert and keep their points; higher ones hold what was
        // one lower. Index 2097152, the first of the second chunk, must now hold the former last
        // point of the first chunk.
        const std::size_t original = i <= 1 ? i : i - 1;
        EXPECT_EQ(store.x(i), double(original)) << i;
        EXPECT_EQ(store.y(i), double(original % 1000)) << i;
    }
    EXPECT_EQ(store.x(2), 1.5);
    EXPECT_EQ(store.y(2), -1);
    // The other Ys are 0 or more, so the minimum is right only if the limits took in the inserted
    // point.
    EXPECT_EQ(store.yLimits(0, store.size()).minimum, -1);
}

TEST(PointStore, ClearEmptiesTheStoreForAFreshRun) {
    // The point at 0.5 comes out of order, so the store being cleared is no plain run; the run
    // appended afterwards must show nothing of that.
    PointStore store = storeOf({{0, 1}, {0.5, 2}, {3, 3}});
    store.clear();
    EXPECT_TRUE(store.empty());
    store.appendRun(10, std::vector<double>{4, 5});
    EXPECT_EQ(stored(store), (Points{{10, 4}, {11, 5}}));
}

// Points for the searches by X: some of equal X, and a run.
const Points equalX{{1, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 0}, {3, 0}};
// X values one apart, for which an index can be worked out from X, unlike the points above.
const Points run{{5, 0}, {6, 0}, {7, 0}};

TEST(PointStore, BoundsFindTheFirstPointAtOrAboveAndAbove) {
    struct Case {
        const char* name;
        Points points;
        double x;
        std::size_t lower;
        std::size_t upper;
    };
    // The lower bound is the first index with X at or above x, the upper the first above it: the
    // three points at X 2 have indexes 2 to 4, giving 2 and 5. Between two X both bounds agree.
    // 1e300 is more than a std::size_t can hold, so an index worked out from X has to be limited
    // before it is converted, or the conversion is undefined.
    const Case cases[] = {
        {"equal X", equalX, 2, 2, 5},
        {"between", equalX, 2.5, 5, 5},
        {"below all", equalX, 0, 0, 0},
        {"at the last", equalX, 3, 5, 6},
        {"run", run, 6, 1, 2},
        {"far below a run", run, -1e300, 0, 0},
        {"far above a run", run, 1e300, 3, 3},
        {"empty", {}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        const PointStore store = storeOf(c.points);
        EXPECT_EQ(store.lowerBound(c.x), c.lower) << c.name;
        EXPECT_EQ(store.upperBound(c.x), c.upper) << c.name;
    }
}

TEST(PointStore, IndexRangeHoldsThePointsWithinTheXRangeBothEndsIncluded) {
    struct Case {
        const char* name;
        Points points;
        Limits xRange;
        IndexRange expected;
    };
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    // A range that holds nothing must still be a proper one, with its end no lower than its begin.
    // From 3 to 1 the begin is index 5, and the end stays at 5 instead of falling back to 2.
    // Not-a-number compares false with every X, and the expected answer is the empty range behind
    // the last point.
    const Case cases[] = {
        {"ends on points, all of equal X", equalX, {1, 2}, {0, 5}},
        {"ends between points", equalX, {1.5, 2.5}, {2, 5}},
        {"one X", equalX, {2, 2}, {2, 5}},
        {"between two X", equalX, {2.2, 2.8}, {5, 5}},
        {"below all", equalX, {-5, 0}, {0, 0}},
        {"above all", equalX, {4, 9}, {6, 6}},
        {"maximum below minimum", equalX, {3, 1}, {5, 5}},
        {"not a number", equalX, {notANumber, notANumber}, {6, 6}},
        {"all of a run", run, {-1e300, 1e300}, {0, 3}},
        {"within a run", run, {5.5, 7}, {1, 3}},
        {"empty", {}, {0, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        const IndexRange range = storeOf(c.points).indexRange(c.xRange);
        // Compared as pairs, so that a failure shows both ends together.
        EXPECT_EQ(std::pair(range.begin, range.end), std::pair(c.expected.begin, c.expected.end)) << c.name;
    }
}

TEST(PointStore, NearestIndexFindsTheNearestXAndAmongEqualXTheLast) {
    measurement::LowByteTable volts;
    for (std::size_t i = 0; i < volts.size(); ++i)
        volts[i] = double(i) * 5.0 / 255.0;
    std::vector<std::uint8_t> lowBytes(2'200'000);  // crosses a chunk
    for (std::size_t i = 0; i < lowBytes.size(); ++i)
        lowBytes[i] = std::uint8_t(i * 7);
    PointStore bytes;  // a file's run: a byte a point, X not kept
    bytes.appendTabulatedRun(10, volts, lowBytes);
    // 300 different thirds at X -5 to 294, so a point's index is its X plus 5: 100.7 is nearest to
    // 101, which is index 106.
    PointStore doubles;  // more distinct values than bytes can code
    std::vector<double> ys(300);
    for (std::size_t i = 0; i < ys.size(); ++i)
        ys[i] = double(i) / 3;
    doubles.appendRun(-5, ys);
    const PointStore gaps = storeOf({{0, 1}, {1, 2}, {5, 3}, {6, 4}});
    const PointStore equalXStore = storeOf(equalX);
    const PointStore single = storeOf({{7, 1}});
    const PointStore empty;

    struct Case {
        const char* name;
        // A reference, so that the cases do not copy the large store; the stores above must live
        // as long as the cases.
        const PointStore& store;
        double x;
        std::size_t expected;
    };
    // In the bytes' store the index is X minus 10: 12.4 lies nearest to 12, index 2, and the tie
    // at 12.5 goes up to index 3. In the gap between X 1 and 5 the tie is at 3. Among equal X the
    // last index wins, so even an X below every point gives 1, as two points share the first X. An
    // empty store answers 0, which is no valid index there.
    const Case cases[] = {
        {"bytes, below the first", bytes, -1e300, 0},
        {"bytes, nearer the lower", bytes, 12.4, 2},
        {"bytes, halfway takes the higher", bytes, 12.5, 3},
        {"bytes, nearer the higher", bytes, 12.6, 3},
        {"bytes, in the second chunk", bytes, 10 + 2'097'152.2, 2'097'152},
        {"bytes, above the last", bytes, 3e6, 2'199'999},
        {"doubles, on a point", doubles, 0, 5},
        {"doubles, between", doubles, 100.7, 106},
        {"gap, nearer the lower", gaps, 2.9, 1},
        {"gap, halfway takes the higher", gaps, 3, 2},
        {"gap, nearer the higher", gaps, 3.1, 2},
        {"equal X, on them", equalXStore, 2, 4},
        {"equal X, below the first", equalXStore, -4, 1},
        {"equal X, nearer the lower", equalXStore, 1.4, 1},
        {"equal X, nearer the higher", equalXStore, 1.6, 4},
        {"equal X, halfway", equalXStore, 2.5, 5},
        {"single point below", single, 0, 0},
        {"single point above", single, 1e300, 0},
        {"empty", empty, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.store.nearestIndex(c.x), c.expected) << c.name;
}

TEST(PointStore, YLimitsOfAnyRangeMatchItsPoints) {
    // Ranges starting and ending on, next to and between the blocks' and
    // spans' edges, in a run and after inserts have moved the points up.
    const std::pair<std::size_t, std::size_t> ranges[] = {
        {0, 1},       {0, 256},       {0, 257},          {255, 257},        {256, 512},   {1, 511},
        {250, 770},   {511, 513},     {300, 400},        {0, 1500},         {1499, 1500}, {767, 1500},
        {0, 140'000}, {100, 139'999}, {65'536, 131'072}, {65'535, 131'073},
    };
    // Two spans of 65,536 points and part of a third; the ranges above rely on this many points
    // and none may end beyond it.
    constexpr std::size_t count = 140'000;
    // Whole numbers from -500 to 512 in scattered order. 1013 is prime, so any 1013 points in a
    // row all differ, far more values than a byte can code.
    const auto y = [](std::size_t i) { return double((i * 7919) % 1013) - 500; };
    // As doubles, as bytes through rising and falling tables, and coded in
    // the order the values come.
    const auto doubles = [&y](PointStore& store) {
        std::vector<double> ys(count);
        for (std::size_t i = 0; i < count; ++i)
            ys[i] = y(i);
        store.appendRun(0, ys);
    };
    // With a negative step the largest byte stands for the lowest Y, so limits found among the
    // bytes have to change places.
    const auto bytes = [&y](double step) {
        return [&y, step](PointStore& store) {
            measurement::LowByteTable table;
            for (std::size_t i = 0; i < table.size(); ++i)
                table[i] = step * double(i);
            std::vector<std::uint8_t> lowBytes(count);
            // Masking keeps the low eight bits, also of negative numbers: -500 becomes 12.
            for (std::size_t i = 0; i < count; ++i)
                lowBytes[i] = std::uint8_t(int(y(i)) & 0xFF);
            store.appendTabulatedRun(0, table, lowBytes);
        };
    };
    const auto arriving = [&y](PointStore& store) {
        // The remainder keeps its sign in C++, so the Ys are whole numbers from -99 to 99. At most
        // 199 of them fit a byte's codes, but they are met unsorted, so a lower code need not mean
        // a lower Y.
        for (std::size_t i = 0; i < count; ++i)
            store.append(double(i), double(int(y(i)) % 100));
    };
    struct Case {
        const char* name;
        std::function<void(PointStore&)> fill;
    };
    const Case cases[] = {{"doubles", doubles},
                          {"rising bytes", bytes(0.5)},
                          {"falling bytes", bytes(-0.5)},
                          {"arriving", arriving}};
    for (const Case& c : cases) {
        PointStore store;
        c.fill(store);
        // The inserts stand at the end of the body, so the first pass checks the store as filled
        // and the second the same index ranges with the points moved.
        for (const char* state : {"run", "after inserts"}) {
            for (const auto& [begin, end] : ranges) {
                // The expected limits come from reading every point of the range, whatever
                // shortcut yLimits takes over whole blocks and spans.
                double lowest = store.y(begin);
                double highest = store.y(begin);
                for (std::size_t i = begin; i < end; ++i) {
                    lowest = std::min(lowest, store.y(i));
                    highest = std::max(highest, store.y(i));
                }
                const Limits limits = store.yLimits(begin, end);
                EXPECT_EQ(limits.minimum, lowest) << c.name << " " << state << " " << begin << ".." << end;
                EXPECT_EQ(limits.maximum, highest) << c.name << " " << state << " " << begin << ".." << end;
            }
            // The extremes land where some ranges hold them and others do not: 9999 becomes index
            // 101, within 1..511 but outside 250..770, and -9999 becomes index 602, where it is
            // the other way round. The last run starts on old X values and puts -7777 at index
            // 1502, just past 0..1500. Limits left over from before the inserts would show in one
            // of these ranges.
            store.append(100.5, 9999);
            store.appendRun(600.5, std::vector<double>{-9999, 1, 2});
            store.appendRun(1497, std::vector<double>{-7777, 7777, 0, 0, 0});
        }
    }
}

}  // namespace

}  // namespace model
