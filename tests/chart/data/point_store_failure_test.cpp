// SPDX-License-Identifier: GPL-3.0-or-later

// Appends that run out of memory: each allocation an append makes fails in
// turn, and the store must answer as it did before the append, then take the
// same append as if nothing had failed.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "chart/point_store.h"
#include "failing_allocation.h"

namespace chart {

namespace {

// The cases start their appends at or just below this count, so that the append itself has to go
// into a new chunk.
constexpr std::size_t chunk = std::size_t{1} << 21;  // points a chunk of the store holds

using Fill = std::function<void(PointStore&)>;

// Points at X 0, 1, ... with Y among `values` values.
Fill run(std::size_t count, int values) {
    return [count, values](PointStore& store) {
        std::vector<double> ys(count);
        // Quarters are exact in binary. With 256 values they run from 0 to 63.75, so the 1000.5
        // appended later is a 257th.
        for (std::size_t i = 0; i < count; ++i)
            ys[i] = double(i % std::size_t(values)) / 4;
        store.appendRun(0, ys);
    };
}

// Entries lie an eighth apart. A start of 0.0625 therefore shares no value with a start of 0,
// while a start of 0.5 shares all but a few.
measurement::LowByteTable tableFrom(double first) {
    measurement::LowByteTable table;
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = first + double(i) / 8;
    return table;
}

// 37 is odd, so any 256 bytes in a row hold each byte value once.
std::vector<std::uint8_t> lowBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = std::uint8_t(i * 37 % 256);
    return bytes;
}

// Low bytes at X from `firstX` on.
Fill tabulated(double firstX, std::size_t count, double tableFirst) {
    // The table and the bytes are built inside the call, so under FailingAllocation the vector's
    // allocation is counted too, and its failure must leave the store untouched like any other.
    return
        [=](PointStore& store) { store.appendTabulatedRun(firstX, tableFrom(tableFirst), lowBytes(count)); };
}

// Low bytes through the table from 0.5 on, beside a partner of their own
// that goes on with other bytes: the store then shares bytes it must copy
// before it can go on.
Fill besidePartner(std::size_t count) {
    // Held by shared pointer because std::function copies the lambda, and the copies must use one
    // list. A list, because adding a partner leaves the earlier ones at their addresses while
    // stores filled beside them are in use.
    auto partners = std::make_shared<std::list<PointStore>>();
    return [=](PointStore& store) {
        PointStore& partner = partners->emplace_back();
        // The partner comes first: the store can only be filled beside bytes that are already
        // there.
        partner.appendTabulatedRun(0, tableFrom(0), lowBytes(count));
        store.appendTabulatedRunBeside(partner, 0, tableFrom(0.5), lowBytes(count));
        // From here on the partner's bytes after `count` are its own, so the store cannot simply
        // add to the shared ones.
        partner.appendTabulatedRun(double(count), tableFrom(0), std::vector<std::uint8_t>(500, 1));
    };
}

// Keeps its own copy of the values, since a case calls the same Fill many times.
Fill ys(double firstX, std::vector<double> values) {
    return [=](PointStore& store) { store.appendRun(firstX, values); };
}

// Compares with exact equality, statistics included: a store that failed and recovered may not
// differ even by rounding. Only the first differing point is reported.
void expectSame(const PointStore& actual, const PointStore& expected, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (actual.x(i) != expected.x(i) || actual.y(i) != expected.y(i)) {
            ADD_FAILURE() << what << ": point " << i << " is (" << actual.x(i) << ", " << actual.y(i)
                          << "), not (" << expected.x(i) << ", " << expected.y(i) << ")";
            return;
        }
    const std::size_t size = actual.size();
    // Without a point there is no last index, and size - 1 below would wrap around.
    if (size == 0)
        return;
    // The whole store, and a part that starts and ends inside it.
    for (const auto& [begin, end] : {std::pair{std::size_t{0}, size}, std::pair{size / 3, size - 1}}) {
        const Limits limits = actual.yLimits(begin, end);
        const Limits expectedLimits = expected.yLimits(begin, end);
        EXPECT_EQ(limits.minimum, expectedLimits.minimum) << what;
        EXPECT_EQ(limits.maximum, expectedLimits.maximum) << what;
        const YStatistics statistics = actual.yStatistics(begin, end);
        const YStatistics expectedStatistics = expected.yStatistics(begin, end);
        EXPECT_EQ(statistics.count, expectedStatistics.count) << what;
        EXPECT_EQ(statistics.mean, expectedStatistics.mean) << what;
        EXPECT_EQ(statistics.deviation, expectedStatistics.deviation) << what;
    }
    // Below the first point, between two, on the last and beyond it.
    for (const double x : {-1.0, expected.x(size / 2) + 0.25, expected.x(size - 1), expected.x(size - 1) + 9})
        EXPECT_EQ(actual.nearestIndex(x), expected.nearestIndex(x)) << what << " at " << x;
}

}  // namespace

TEST(PointStoreOutOfMemory, AFailedAppendLeavesThePointsBeforeAndTheStoreUsable) {
    struct Case {
        const char* name;
        // Run afresh for each store, so it must fill every one alike.
        Fill before;
        // The append under test, run both with and without a failing allocation.
        Fill append;
    };
    const Case cases[] = {
        {"a point closing a block", run(255, 7), [](PointStore& store) { store.append(255, 1); }},
        {"a point opening a chunk", run(chunk, 7), [](PointStore& store) { store.append(double(chunk), 1); }},
        {"a point off the run, keeping X", run(300, 7), [](PointStore& store) { store.append(1000, 2); }},
        {"a 257th value, decoding", run(256, 256), [](PointStore& store) { store.append(256, 1000.5); }},
        {"a point among the others", run(600, 7), [](PointStore& store) { store.append(10.5, 4); }},
        {"a run across a chunk", run(chunk - 100, 7), ys(double(chunk - 100), std::vector<double>(300, 0.5))},
        {"a run of new values", run(1000, 250), ys(1000, {100, 101, 102, 103, 104, 105, 106, 107})},
        {"a run among the others", run(chunk - 100, 7), ys(5.5, std::vector<double>(300, 0.5))},
        {"a tabulated run across a chunk", tabulated(0, chunk - 100, 0),
         tabulated(double(chunk - 100), 300, 0)},
        {"a tabulated run of new values", tabulated(0, 1000, 0), tabulated(1000, 600, 0.0625)},
        {"a tabulated run among the others", tabulated(0, 1000, 0), tabulated(100.5, 600, 0)},
        {"a tabulated run into an empty store", [](PointStore&) {}, tabulated(0, 600, 0)},
        {"a run of its own beside a partner", besidePartner(chunk + 100),
         tabulated(double(chunk + 100), 300, 0.5)},
        {"a point of its own beside a partner", besidePartner(1000),
         [](PointStore& store) { store.append(1000, 2); }},
    };
    for (const Case& c : cases) {
        // The two references, made while no allocation fails: the store without the append and
        // with it.
        PointStore before;
        c.before(before);
        PointStore after;
        c.before(after);
        c.append(after);
        std::size_t allocations = 0;
        // Goes on until the append gets through without a failure. An append of three allocations
        // fails at 0, 1 and 2, and the pass at 3 ends the loop.
        for (;; ++allocations) {
            PointStore store;
            c.before(store);
            bool failed = false;
            {
                // Lives only in this block, so that the strings and comparisons below do not
                // allocate under it.
                const FailingAllocation failing(allocations);
                try {
                    c.append(store);
                } catch (const std::bad_alloc&) {
                }
                // Asked of the object, not deduced from the exception, so an append that absorbs
                // the failure is checked as well.
                failed = failing.failed();
            }
            if (!failed)
                break;
            const std::string what = std::string(c.name) + ", allocation " + std::to_string(allocations);
            expectSame(store, before, what + " failed");
            // On the very store that failed, which shows that nothing half done was left behind.
            c.append(store);
            expectSame(store, after, what + " failed, then appended again");
        }
        // A case whose append never allocates would have tested nothing.
        EXPECT_GT(allocations, 0u) << c.name;
    }
}

}  // namespace chart
