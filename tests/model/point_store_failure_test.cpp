// SPDX-License-Identifier: GPL-3.0-or-later

// Appends that run out of memory: each allocation an append makes fails in
// turn, and the store, or the model with both curves, must answer as it did
// before the append, then take the same append as if nothing had failed.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "failing_allocation.h"
#include "model/plot_model.h"
#include "model/point_store.h"

namespace model {

namespace {

// Written out here rather than taken from the store: the cases that cross a chunk reach its edge
// only while both agree.
constexpr std::size_t chunk = std::size_t{1} << 21;  // points a chunk of the store holds

using Fill = std::function<void(PointStore&)>;

// Points at X 0, 1, ... with Y among `values` values.
Fill run(std::size_t count, int values) {
    // Captures by value, since the returned function outlives this call and is run once for every
    // allocation tried. With 7 values the Ys go 0, 0.25 up to 1.5 and start over.
    return [count, values](PointStore& store) {
        std::vector<double> ys(count);
        for (std::size_t i = 0; i < count; ++i)
            ys[i] = double(i % std::size_t(values)) / 4;
        store.appendRun(0, ys);
    };
}

// Rises in eighths, which doubles hold exactly: from 0 it ends at 31.875. A table from 0.0625 lies
// halfway between those entries and shares none of them.
measurement::LowByteTable tableFrom(double first) {
    measurement::LowByteTable table;
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = first + double(i) / 8;
    return table;
}

// 37 is odd, so any 256 bytes in a row take every value once, in no sorted order: 0, 37, 74 and,
// at index 7, 259 - 256 = 3.
std::vector<std::uint8_t> lowBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = std::uint8_t(i * 37 % 256);
    return bytes;
}

// Low bytes at X from `firstX` on.
Fill tabulated(double firstX, std::size_t count, double tableFirst) {
    // The bytes are built inside the call, so their vector is among the counted allocations; when
    // that one fails, the store has not been reached yet.
    return
        [=](PointStore& store) { store.appendTabulatedRun(firstX, tableFrom(tableFirst), lowBytes(count)); };
}

Fill ys(double firstX, std::vector<double> values) {
    return [=](PointStore& store) { store.appendRun(firstX, values); };
}

// Points and limits are compared with ==, mean and deviation by their bits, so statistics must
// also be summed the same way after a failure.
void expectSame(const Curve& actual, const Curve& expected, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (actual.x(i) != expected.x(i) || actual.y(i) != expected.y(i)) {
            ADD_FAILURE() << what << ": point " << i << " is (" << actual.x(i) << ", " << actual.y(i)
                          << "), not (" << expected.x(i) << ", " << expected.y(i) << ")";
            return;
        }
    const std::size_t size = actual.size();
    if (size == 0)
        return;
    // The whole curve, and a part that starts a third of the way in and leaves out the last point.
    // For a single point that part is 0..0, an empty range.
    for (const auto& [begin, end] : {std::pair{std::size_t{0}, size}, std::pair{size / 3, size - 1}}) {
        const Limits limits = actual.yLimits(begin, end);
        const Limits expectedLimits = expected.yLimits(begin, end);
        EXPECT_EQ(limits.minimum, expectedLimits.minimum) << what;
        EXPECT_EQ(limits.maximum, expectedLimits.maximum) << what;
        const YStatistics statistics = actual.yStatistics(begin, end);
        const YStatistics expectedStatistics = expected.yStatistics(begin, end);
        EXPECT_EQ(statistics.count, expectedStatistics.count) << what;
        EXPECT_TRUE(sameBits(statistics.mean, expectedStatistics.mean)) << what;
        EXPECT_TRUE(sameBits(statistics.deviation, expectedStatistics.deviation)) << what;
    }
    // Below every point, just above the middle one, on the last and well beyond it.
    for (const double x : {-1.0, expected.x(size / 2) + 0.25, expected.x(size - 1), expected.x(size - 1) + 9})
        EXPECT_EQ(actual.nearestIndex(x), expected.nearestIndex(x)) << what << " at " << x;
}

// Makes each allocation of `c.append` fail in turn, on a `Subject` filled by
// `c.before`: it must answer as one only filled does, then take the append as
// if nothing had failed.
template <class Subject, class Case, class ExpectSame>
void expectEachFailedAllocationChangesNothing(const Case& c, const ExpectSame& expectSameAs) {
    // One subject stays as filled and one takes the append undisturbed; they are what each failed
    // subject is compared with, before and after its second try.
    Subject before;
    c.before(before);
    Subject after;
    c.before(after);
    c.append(after);
    std::size_t allocations = 0;
    // Allocation 0 fails in the first round, 1 in the second and so on, until an append ends
    // without reaching the one numbered. Each round fills a new subject, so no failure builds on
    // another.
    for (;; ++allocations) {
        Subject subject;
        c.before(subject);
        bool failed = false;
        {
            // Made only after the subject is filled, and gone before the comparisons, so that the
            // append's allocations alone are counted. The answer of failed() must be fetched
            // inside this scope.
            const FailingAllocation failing(allocations);
            try {
                c.append(subject);
            } catch (const std::bad_alloc&) {
            }
            // Asked of the counter and not of the catch, because an append may live through a
            // failed allocation, as std::stable_sort does when it gets no buffer.
            failed = failing.failed();
        }
        if (!failed)
            break;
        const std::string what = std::string(c.name) + ", allocation " + std::to_string(allocations);
        expectSameAs(subject, before, what + " failed");
        c.append(subject);
        expectSameAs(subject, after, what + " failed, then appended again");
    }
    // An append that allocates nothing would pass without having tried any failure.
    EXPECT_GT(allocations, 0u) << c.name;
}

}  // namespace

TEST(PointStoreOutOfMemory, AFailedAppendLeavesThePointsBeforeAndTheStoreUsable) {
    struct Case {
        const char* name;
        // Runs again for every subject, so it must leave the same points each time.
        Fill before;
        Fill append;
    };
    // The sizes are chosen to stop just short of an edge: 255 points lack one to a block of 256,
    // and chunk - 100 points followed by 300 cross into the next chunk. Values do the same: 256
    // distinct ones use up what a byte can code, so 1000.5 is one too many, as are 8 new ones
    // after 250.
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
    };
    for (const Case& c : cases)
        expectEachFailedAllocationChangesNothing<PointStore>(c, expectSame);
}

namespace {

using ModelFill = std::function<void(PlotModel&)>;

// A batch of `count` low bytes at firstX, the volts' table rising from
// tableFirst and the degrees' from its negative.
ModelFill batch(double firstX, std::size_t count, double tableFirst) {
    return [=](PlotModel& model) {
        // Both tables rise, also where the degrees start below zero. As in the store's cases, the
        // bytes' vector is allocated within the counted call.
        const measurement::LowByteTable volts = tableFrom(tableFirst);
        const measurement::LowByteTable degrees = tableFrom(-tableFirst);
        model.appendReadings(firstX, volts, degrees, lowBytes(count), nullptr);
    };
}

ModelFill line(double x, double volts, std::optional<double> degrees) {
    return [=](PlotModel& model) { model.append(x, volts, degrees); };
}

}  // namespace

TEST(PlotModelOutOfMemory, AFailedAppendLeavesBothCurvesAsBeforeAndTheModelUsable) {
    struct Case {
        const char* name;
        ModelFill before;
        ModelFill append;
    };
    // After 65,535 readings the line at X 65535 is the 65,536th; entry 5 of either table is 0.625,
    // so it fits the shared readings. 1.0 / 3 is no multiple of an eighth, so that voltage fits no
    // entry, while degrees of 0 are entry 0.
    const Case cases[] = {
        {"a batch across a chunk", batch(0, chunk - 100, 0), batch(double(chunk - 100), 300, 0)},
        {"a batch into an empty model", [](PlotModel&) {}, batch(0, 600, 0)},
        {"a line of the table closing a span", batch(0, 65535, 0),
         line(65535, tableFrom(0)[5], tableFrom(-0.0)[5])},
        {"a voltage of its own, copying", batch(0, chunk + 100, 0), line(double(chunk + 100), 1.0 / 3, 0)},
        {"degrees that overflowed, copying", batch(0, 1000, 0), line(1000, tableFrom(0)[5], std::nullopt)},
        {"a batch of another header, copying both", batch(0, 1000, 0), batch(1000, 600, 0.0625)},
        {"a line from nothing", [](PlotModel&) {}, line(1, 2.5, -22)},
    };
    // One failed append must leave neither curve ahead of the other, so both are compared after
    // each failure.
    const auto expectSameCurves = [](const PlotModel& got, const PlotModel& expected,
                                     const std::string& what) {
        expectSame(got.volts(), expected.volts(), what + ": volts");
        expectSame(got.degrees(), expected.degrees(), what + ": degrees");
    };
    for (const Case& c : cases)
        expectEachFailedAllocationChangesNothing<PlotModel>(c, expectSameCurves);
}

}  // namespace model
