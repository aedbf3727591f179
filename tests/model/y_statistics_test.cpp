// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "model/point_store.h"

namespace model {

namespace {

// Two passes over the points' distances from the first one in long double,
// which holds any such distance exactly and any square of one.
YStatistics direct(const PointStore& store, std::size_t begin, std::size_t end) {
    // Callers use only the count of this empty result; expectAsDirect() checks the store's own
    // values for NaN instead.
    if (begin == end)
        return {};
    // Summing distances from a value of the range keeps the sums small where the values are close
    // together but far from 0.
    const long double first = store.y(begin);
    long double sum = 0;
    double lowest = store.y(begin);
    double highest = lowest;
    for (std::size_t i = begin; i < end; ++i) {
        sum += store.y(i) - first;
        lowest = std::min(lowest, store.y(i));
        highest = std::max(highest, store.y(i));
    }
    const long double count = end - begin;
    // The mean of the distances. For 2, 4, 6 the distances are 0, 2, 4, so shift is 2 and the mean
    // 2 + 2 = 4; the squares add up to 8 and the deviation is the root of 8 / 3, divided by the
    // count and not by one less.
    const long double shift = sum / count;
    long double squares = 0;
    for (std::size_t i = begin; i < end; ++i)
        squares += (store.y(i) - first - shift) * (store.y(i) - first - shift);
    return {end - begin, lowest, highest, double(first + shift), double(std::sqrt(squares / count))};
}

// The spacing of the doubles just below `value`'s magnitude.
double roundingOf(double value) { return std::abs(value) - std::nextafter(std::abs(value), 0.0); }

// The store's statistics of [begin, end) against direct(): the count and
// limits exactly, the mean and deviation within a few rounding errors of the
// values' spread.
void expectAsDirect(const PointStore& store, std::size_t begin, std::size_t end, const std::string& name) {
    const YStatistics got = store.yStatistics(begin, end);
    const YStatistics expected = direct(store, begin, end);
    EXPECT_EQ(got.count, expected.count) << name;
    // NaN equals nothing, itself included, so an empty range cannot go through the comparisons
    // below.
    if (expected.count == 0) {
        EXPECT_TRUE(std::isnan(got.lowest) && std::isnan(got.highest) && std::isnan(got.mean) &&
                    std::isnan(got.deviation))
            << name;
        return;
    }
    EXPECT_EQ(got.lowest, expected.lowest) << name;
    EXPECT_EQ(got.highest, expected.highest) << name;
    // Each limit is halved before the subtraction, since the distance between the largest double
    // and its negative would overflow.
    const double spread = expected.highest / 2 - expected.lowest / 2;
    // The second term allows for rounding the mean itself to a double. Near 1e15 doubles lie 0.125
    // apart, far more than 1e-14 of the spread.
    EXPECT_LE(std::abs(got.mean - expected.mean), 1e-14 * spread + 4 * roundingOf(expected.mean)) << name;
    // The tolerance is relative, so a single point, whose deviation is 0, must match exactly.
    EXPECT_LE(std::abs(got.deviation - expected.deviation), 1e-13 * expected.deviation) << name;
}

// Points whose Y is looked up by byte in a table rising evenly from 0 to 5 at byte 255. The bytes
// stay between 38 and 246 (128 - 90 and 128 + 90 + 28), so the cast never wraps.
PointStore bytesStore(std::size_t count) {
    measurement::LowByteTable volts;
    for (std::size_t i = 0; i < volts.size(); ++i)
        volts[i] = double(i) * 5.0 / 255.0;
    std::vector<std::uint8_t> lowBytes(count);
    for (std::size_t i = 0; i < count; ++i)
        lowBytes[i] = std::uint8_t(128 + 90 * std::sin(double(i) / 50) + double((i * 37) % 29));
    PointStore store;
    store.appendTabulatedRun(0, volts, lowBytes);
    return store;
}

// 1013 is prime and does not divide 7919, so the remainders run through 0 to 1012 in a scattered
// order before they repeat. Less 400, plus a sine, the values have both signs and reach about 613
// times `spread` from `offset`.
PointStore doublesStore(std::size_t count, double offset, double spread) {
    std::vector<double> ys(count);
    for (std::size_t i = 0; i < count; ++i)
        ys[i] = offset + spread * (double((i * 7919) % 1013) - 400 + std::sin(double(i)));
    PointStore store;
    store.appendRun(0, ys);
    return store;
}

TEST(YStatistics, MatchADirectComputation) {
    constexpr double largest = std::numeric_limits<double>::max();
    PointStore afterInserts = doublesStore(3000, 0, 0.001);
    // X 100.5 lies among the points already there, so these three go in the middle and the ranges
    // below cover them.
    afterInserts.appendRun(100.5, std::vector<double>{7, -3, 2});
    afterInserts.append(2000.25, 1e6);
    PointStore opposite;  // squared distances overflow a double
    for (int i = 0; i < 1500; ++i)
        opposite.append(i, i % 3 == 0 ? -largest : largest / double(1 + i % 7));

    struct Store {
        const char* name;
        PointStore points;
    };
    // "huge" reaches about 6e307, still finite, but its squares overflow a double; the squares of
    // "tiny" vanish to 0. Either would spoil a deviation computed from plain squares.
    const Store stores[] = {
        {"bytes", bytesStore(3000)},
        {"doubles", doublesStore(3000, 0, 1)},
        {"close together far from 0", doublesStore(3000, 1e15, 1e-3)},
        {"huge", doublesStore(3000, 0, 1e305)},
        {"opposite and huge", std::move(opposite)},
        {"tiny", doublesStore(3000, 0, 1e-310)},
        {"after inserts", std::move(afterInserts)},
    };
    // A block is 256 points. 0..1500 is five of them and a tail of 220; 100..1400 is 156 points,
    // four blocks and 120 points.
    const std::pair<std::size_t, std::size_t> ranges[] = {
        {0, 1500},    // whole blocks and a tail
        {100, 1400},  // parts of blocks at both ends
        {256, 768},   // whole blocks only
        {10, 20},     // within a block
        {250, 260},   // across a block's edge
        {7, 8},       // one point
        {5, 5},       // none
    };
    for (const Store& store : stores) {
        for (const auto& [begin, end] : ranges) {
            const std::string name =
                std::string(store.name) + " " + std::to_string(begin) + ".." + std::to_string(end);
            expectAsDirect(store.points, begin, end, name);
        }
    }
}

// Far apart, statistics come from summaries of 65,536 points at once, which
// a cut or an insert must make again from where it changes the points.
TEST(YStatistics, FarApartTheyMatchADirectComputationThroughCutsAndInserts) {
    // Four whole spans of 65,536 points and 37,856 more, so that ranges can hold several summaries
    // and still end in a part of one.
    constexpr std::size_t count = 300'000;
    constexpr std::size_t span = 256 * 256;
    const PointStore doubles = doublesStore(count, 0, 1);
    PointStore cutAndRefilled = doublesStore(count, 0, 1);
    // The cut falls 1,000 points into the second span: the first summary stays valid, while the
    // second has lost points it covered. The refill puts back the same values.
    cutAndRefilled.clearFrom(double(span + 1000));
    std::vector<double> rest;
    for (std::size_t i = span + 1000; i < count; ++i)
        rest.push_back(doubles.y(i));
    cutAndRefilled.appendRun(double(span + 1000), rest);
    PointStore inserted = doublesStore(count, 0, 1);
    // Three points put in near the start move all later ones up by three, so every span holds
    // different points than before.
    inserted.appendRun(1000.5, std::vector<double>{7, -3, 2});

    struct Store {
        const char* name;
        const PointStore& points;
    };
    const PointStore bytes = bytesStore(count);
    const Store stores[] = {{"bytes", bytes}, {"doubles", doubles}, {"after an insert", inserted}};
    // In turn: everything, whole spans with 300 points at either side, exactly three spans, all
    // but the two end points, and ten points across a span's edge with no whole block among them.
    const std::pair<std::size_t, std::size_t> ranges[] = {
        {0, count},     {span - 300, 3 * span + 300}, {span, 4 * span},
        {1, count - 1}, {2 * span - 5, 2 * span + 5},
    };
    for (const auto& [begin, end] : ranges) {
        const std::string range = std::to_string(begin) + ".." + std::to_string(end);
        const YStatistics refilled = cutAndRefilled.yStatistics(begin, end);
        const YStatistics once = doubles.yStatistics(begin, end);
        // Equal without tolerance, unlike the comparisons with direct(): the same points must give
        // the same result however they came into the store.
        EXPECT_EQ(refilled.mean, once.mean) << "cut and refilled " << range;
        EXPECT_EQ(refilled.deviation, once.deviation) << "cut and refilled " << range;
        for (const Store& store : stores) {
            expectAsDirect(store.points, begin, end, std::string(store.name) + " " + range);
        }
    }
}

// Distances from an infinite mean include infinity less infinity, which is NaN, and so the
// deviation is too, while the mean keeps the sign of the infinity.
TEST(YStatistics, AnInfiniteValueMakesTheMeanInfiniteAndTheDeviationNaN) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<double> ys;
        double mean;
    };
    const Case cases[] = {
        {"above", {1, infinity, 2}, infinity},
        {"below", {1, 2, -infinity}, -infinity},
    };
    for (const Case& c : cases) {
        std::vector<double> ys(600, 1.0);
        // The three values take the places 300 to 302, inside the block of 256..511 and with ones
        // on both sides.
        std::ranges::copy(c.ys, ys.begin() + 300);
        PointStore store;
        store.appendRun(0, ys);
        const YStatistics got = store.yStatistics(0, ys.size());
        EXPECT_EQ(got.count, ys.size()) << c.name;
        EXPECT_EQ(got.mean, c.mean) << c.name;
        EXPECT_TRUE(std::isnan(got.deviation)) << c.name;
        // This range stops just before the three values but within their block, so nothing of the
        // infinity may reach it; 300 equal ones deviate by exactly 0.
        EXPECT_EQ(store.yStatistics(0, 300).deviation, 0) << c.name;
    }
}

// The points whose X lies in the range, both ends included, summed directly.
TEST(YStatisticsWithin, ThePointsOfTheXRangeBothEndsIncluded) {
    // X 2 occurs twice, and there is a gap between 4 and 10 for a range to fall into.
    PointStore store;
    const std::vector<std::pair<double, double>> points{{1, 2.5}, {2, -1},   {2, 4},   {3.5, 0.25},
                                                        {4, 3},   {10, 7.5}, {11, -2}, {12, 1}};
    for (const auto& [x, y] : points)
        store.append(x, y);
    // 2 to 4 ends on points and takes four, both at X 2 among them; 1.5 to 3.9 ends between points
    // and takes three. 4.5 to 9.5, -100 to 0.5 and 12.5 to 1e300 find none: in the gap, before the
    // first and after the last.
    const Limits cases[] = {
        {1, 12},     {2, 4},   {1.5, 3.9},    {2.5, 3.6},      {4.5, 9.5},
        {-100, 0.5}, {12, 12}, {12.5, 1e300}, {-1e300, 1e300},
    };
    for (const Limits range : cases) {
        SCOPED_TRACE(testing::Message() << range.minimum << " to " << range.maximum);
        std::vector<double> ys;
        for (const auto& [x, y] : points)
            if (x >= range.minimum && x <= range.maximum)
                ys.push_back(y);
        const YStatistics found = store.yStatisticsWithin(range);
        ASSERT_EQ(found.count, ys.size());
        // With no points there is no mean to divide for and no lowest element to dereference.
        if (ys.empty()) {
            EXPECT_TRUE(std::isnan(found.mean));
            continue;
        }
        double sum = 0;
        for (double y : ys)
            sum += y;
        const double mean = sum / double(ys.size());
        double squares = 0;
        for (double y : ys)
            squares += (y - mean) * (y - mean);
        EXPECT_EQ(found.lowest, *std::min_element(ys.begin(), ys.end()));
        EXPECT_EQ(found.highest, *std::max_element(ys.begin(), ys.end()));
        EXPECT_DOUBLE_EQ(found.mean, mean);
        // An absolute tolerance, so that a lone point, with a deviation of 0, passes as well.
        EXPECT_NEAR(found.deviation, std::sqrt(squares / double(ys.size())), 1e-12);
    }
}

}  // namespace

}  // namespace model
