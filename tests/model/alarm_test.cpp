// SPDX-License-Identifier: GPL-3.0-or-later

// Excursions found from the blocks' and spans' summaries must be those a
// look at every point finds, on curves of doubles and of codes alike; a
// watch that looks as the curve grows must end with what one look at the
// whole finds, telling each excursion once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "measurement/conversion_table.h"
#include "model/alarm.h"
#include "model/grid.h"
#include "model/plot_model.h"

namespace model {

// GoogleTest looks this up by argument when a comparison fails, so it has to stand in Excursion's
// own namespace; inside the unnamed namespace below it would not be found.
void PrintTo(const Excursion& e, std::ostream* out) {
    *out << (e.side == Excursion::Side::above ? "above " : "below ") << e.from << ".." << e.to << " ["
         << e.first << ".." << e.last << "] extreme " << e.extreme;
}

namespace {

using grid::blockSize;
using grid::spanSize;

// Degrees rise with the low byte: 128 is -22.0 °C, 140 and more above 0 °C,
// 118 and less below -40 °C.
const measurement::ConversionTable table(5, 0);
// The background of the curves made here. Its value lies between both limits, so one reading of
// this byte ends an excursion on either side.
constexpr std::uint8_t level = 128;
constexpr std::uint8_t hot = 200;
constexpr std::uint8_t cold = 50;
constexpr double above = 0;
constexpr double below = -40;

// Every point looked at, one after another.
std::vector<Excursion> direct(const Curve& curve, const AlarmLimits& limits) {
    std::vector<Excursion> found;
    // The run of points beyond one limit that is still going on; empty while the curve is within
    // the limits.
    std::optional<Excursion> open;
    // Ends the run, keeping it only if it lasted long enough: with after = 5, points 1000..1003
    // are dropped and 1000..1004 are kept. With no run open it does nothing.
    const auto close = [&] {
        if (open && open->samples() >= limits.after)
            found.push_back(*open);
        open.reset();
    };
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const double y = curve.y(i);
        std::optional<Excursion::Side> side;
        // Both comparisons are strict: a value equal to a limit is still within it.
        if (limits.above && y > *limits.above)
            side = Excursion::Side::above;
        else if (limits.below && y < *limits.below)
            side = Excursion::Side::below;
        // The run must end before the point is skipped or a new run is opened. A change of side
        // ends it too: hot up to 3005 and cold from 3006 are two excursions, though no point
        // between them is within the limits.
        if (open && (!side || *side != open->side))
            close();
        if (!side)
            continue;
        if (!open)
            open = Excursion{*side, curve.x(i), curve.x(i), y, i, i};
        open->to = curve.x(i);
        open->last = i;
        open->extreme =
            *side == Excursion::Side::above ? std::max(open->extreme, y) : std::min(open->extreme, y);
    }
    // An excursion that lasts to the final point meets no later point to end it, as with the cold
    // run that fills the last 10 points of a curve.
    close();
    return found;
}

// A run of `length` readings from `start`, each `byte` (`peak` at its middle).
struct Run {
    // start + length must not exceed the curve's count, because readings() fills the run without
    // checking.
    std::size_t start;
    std::size_t length;
    std::uint8_t byte;
    std::optional<std::uint8_t> peak = std::nullopt;
};

std::vector<std::uint8_t> readings(std::size_t count, const std::vector<Run>& runs) {
    std::vector<std::uint8_t> bytes(count, level);
    for (const Run& run : runs) {
        // Where runs overlap, the later one in the list wins.
        std::fill_n(bytes.begin() + std::ptrdiff_t(run.start), run.length, run.byte);
        // Set after the fill, which would otherwise overwrite it. In the run from spanSize - 100
        // over 2 * spanSize + 200 points the peak falls on index 2 * spanSize, far from both ends,
        // so a search that reads points only near the ends must get it from a summary.
        if (run.peak)
            bytes[run.start + run.length / 2] = *run.peak;
    }
    return bytes;
}

// The expected number is written by hand, so a mistake that direct() shared with the search under
// test would still show.
struct Case {
    std::string name;
    std::vector<Run> runs;
    AlarmLimits limits;
    std::size_t expected;  // excursions
    std::size_t count = 3 * spanSize + 1000;
};

std::vector<Case> cases() {
    const AlarmLimits up{above, std::nullopt, 5};
    const AlarmLimits down{std::nullopt, below, 5};
    // With a delay of 3, the two cold points at 5000 are dropped while the runs of six at 3000 and
    // 3006 are kept.
    const AlarmLimits both{above, below, 3};
    const std::size_t blockEdge = 10 * blockSize;
    // In the case with a gap, the runs cover 1000..1009 and 1011..1020: the single point 1010
    // within the limits is enough to make them two.
    return {
        {"spike shorter than the delay", {{1000, 4, hot}}, up, 0},
        {"exactly the delay", {{1000, 5, hot}}, up, 1},
        {"two with a gap of one point", {{1000, 10, hot}, {1011, 10, hot}}, up, 2},
        {"across a block edge", {{blockEdge - 3, 6, hot}}, up, 1},
        {"ending at a block edge, another after a block within",
         {{blockEdge - 6, 6, cold}, {blockEdge + blockSize + 10, 6, cold}},
         down,
         2},
        {"ending at a span edge, another after a span within",
         {{spanSize - 6, 6, hot}, {2 * spanSize + 1, 6, hot}},
         up,
         2},
        {"across a span edge", {{spanSize - 4, 8, cold}}, down, 1},
        {"starting at a span edge", {{2 * spanSize, 300, cold}}, down, 1},
        {"both limits, one after the other", {{3000, 6, hot}, {3006, 6, cold}, {5000, 2, cold}}, both, 2},
        {"over whole blocks and spans", {{spanSize - 100, 2 * spanSize + 200, 220, 250}}, up, 1},
        {"single points without a delay",
         {{7, 1, hot}, {9, 1, hot}, {blockSize, 1, cold}},
         {above, below, 0},
         3},
        {"at the very start and the very end", {{0, 9, hot}, {3 * spanSize + 990, 10, cold}}, both, 2},
        {"below the upper limit only", {{100, 50, cold}}, up, 0},
        {"a short curve", {{2, 6, hot}}, up, 1, 10},
        {"in a curve of whole spans", {{spanSize - 1, 2, hot}}, {above, std::nullopt, 2}, 1, 2 * spanSize},
    };
}

TEST(Alarms, ExcursionsAreThoseEveryPointGives) {
    for (const Case& c : cases()) {
        const std::vector<std::uint8_t> bytes = readings(c.count, c.runs);
        PlotModel coded;
        coded.appendReadings(0, table.volts(), table.degrees(), bytes, nullptr);
        // Without this the first pass below could run on doubles unnoticed, and codes would go
        // untested.
        ASSERT_TRUE(coded.degrees().coded());
        // More values than codes can hold, so kept as doubles.
        std::vector<double> degrees;
        // The addition stays below 0.001, too little to carry any byte used here across a limit,
        // so both curves must give the same number of excursions.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            degrees.push_back(table.degrees()[bytes[i]] + double(i % 1000) * 1e-6);
        PointStore doubles;
        doubles.appendRun(5, degrees);
        // Only the curve of 10 points has few enough different values to remain coded; the label
        // below therefore asks the curve itself what it holds.
        ASSERT_EQ(doubles.coded(), c.count < 1000) << c.name;
        // The cast gives both pointers one type, which the braced list needs for its element type
        // to be deduced.
        for (const Curve* curve : {&coded.degrees(), static_cast<const Curve*>(&doubles)}) {
            const std::string what = c.name + (curve->coded() ? " (codes)" : " (doubles)");
            const std::vector<Excursion> found = excursionsOf(*curve, c.limits);
            EXPECT_EQ(found, direct(*curve, c.limits)) << what;
            EXPECT_EQ(found.size(), c.expected) << what;
        }
    }
}

TEST(Alarms, AnExcursionGivesItsSpanDurationAndExtreme) {
    PlotModel plotted;
    const std::vector<std::uint8_t> bytes =
        readings(3 * spanSize, {{spanSize - 100, spanSize + 200, 220, 250}});
    // X starts at 1 so that it differs from the index by one, and a mix-up of the two would show
    // in `from` and `to`.
    plotted.appendReadings(1, table.volts(), table.degrees(), bytes, nullptr);
    const std::vector<Excursion> found = excursionsOf(plotted.degrees(), {above, std::nullopt, 5});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].side, Excursion::Side::above);
    EXPECT_EQ(found[0].from, double(spanSize - 100 + 1));
    EXPECT_EQ(found[0].to, double(2 * spanSize + 100));
    EXPECT_EQ(found[0].samples(), double(spanSize + 200));
    // The rest of the run has byte 220, so only a search that noticed the single peak in its
    // middle gives this value.
    EXPECT_EQ(found[0].extreme, table.degrees()[250]);
}

TEST(Alarms, NoLimitsNoExcursions) {
    PlotModel plotted;
    plotted.appendReadings(0, table.volts(), table.degrees(), readings(1000, {{10, 100, hot}}), nullptr);
    EXPECT_TRUE(excursionsOf(plotted.degrees(), {}).empty());
}

// Readings in random batches and lines one by one, with clears and
// take-backs among them: the watch, looking after each, ends with what one
// look at the whole finds; without take-backs it told each excursion once,
// in order.
TEST(Alarms, AWatchEndsWithWhatTheWholeGives) {
    const AlarmLimits limits{above, below, 20};
    for (unsigned seed = 1; seed <= 16; ++seed) {
        // Odd seeds never take points back, which allows the stricter check at the end of the
        // loop.
        const bool cuts = seed % 2 == 0;
        std::mt19937 random(seed);
        PlotModel plotted;
        AlarmWatch watch(limits);
        std::vector<Excursion> told;
        double nextX = 0;
        std::uniform_int_distribution<int> percent(0, 99);
        for (int step = 0; step < 40; ++step) {
            const int action = percent(random);
            if (action < 5) {
                plotted.clear();
                watch.clear();
                told.clear();
                nextX = 0;
            } else if (cuts && action < 15 && !plotted.degrees().empty()) {
                // From 0, which empties the curve, to size - 1, which takes back the last point
                // alone.
                const std::size_t keep =
                    std::uniform_int_distribution<std::size_t>(0, plotted.degrees().size() - 1)(random);
                plotted.clearFrom(plotted.degrees().x(keep));
                // The watch is given the number of points left, so this has to follow clearFrom.
                // `told` is not shortened and may from here on hold excursions that are gone.
                watch.cut(plotted.degrees().size());
                nextX = plotted.degrees().empty() ? 0 : plotted.degrees().x(plotted.degrees().size() - 1) + 1;
            } else {
                // Long stretches at one byte, now and then beyond a limit.
                const std::size_t count = std::uniform_int_distribution<std::size_t>(1, 40'000)(random);
                std::vector<std::uint8_t> bytes;
                while (bytes.size() < count) {
                    // Stretches of 1 to 600 readings against a delay of 20: some are too short to
                    // count, and neighbours of the same byte join into longer ones.
                    const int kind = percent(random);
                    const std::uint8_t byte = kind < 70 ? level : kind < 85 ? hot : cold;
                    bytes.insert(bytes.end(), std::uniform_int_distribution<std::size_t>(1, 600)(random),
                                 byte);
                }
                bytes.resize(count);
                // About one batch in five goes in point by point, so the watch also meets curves
                // grown that way.
                if (percent(random) < 20) {
                    for (const std::uint8_t b : bytes)
                        plotted.append(nextX++, table.volts()[b], table.degrees()[b]);
                } else {
                    plotted.appendReadings(nextX, table.volts(), table.degrees(), bytes, nullptr);
                    nextX += double(count);
                }
            }
            // Some steps go without a look, so the next one has to cope with several appends, cuts
            // or clears at once.
            if (percent(random) < 70) {
                const std::vector<Excursion> began = watch.look(plotted.degrees());
                told.insert(told.end(), began.begin(), began.end());
            }
        }
        const std::vector<Excursion> began = watch.look(plotted.degrees());
        told.insert(told.end(), began.begin(), began.end());
        const std::vector<Excursion> whole = direct(plotted.degrees(), limits);
        ASSERT_EQ(watch.excursions(), whole) << "seed " << seed;
        EXPECT_EQ(excursionsOf(plotted.degrees(), limits), whole) << "seed " << seed;
        // Only the beginnings are compared: an excursion may be told while it still goes on,
        // before its end and extreme are settled.
        const auto sameStart = [](const Excursion& a, const Excursion& b) {
            return a.first == b.first && a.side == b.side && a.from == b.from;
        };
        for (const Excursion& excursion : whole)
            EXPECT_TRUE(std::any_of(told.begin(), told.end(),
                                    [&](const Excursion& t) { return sameStart(t, excursion); }))
                << "seed " << seed << ": not told of one at " << excursion.from;
        // With nothing taken back, what was told must match the whole in number and order, which
        // also rules out telling one twice.
        if (!cuts) {
            EXPECT_TRUE(std::equal(told.begin(), told.end(), whole.begin(), whole.end(), sameStart))
                << "seed " << seed << ": told " << told.size() << " of " << whole.size();
        }
    }
}

// A take-back into an excursion that was told: found again, it is not new.
TEST(Alarms, AnExcursionCutAndFoundAgainIsToldOnce) {
    PlotModel plotted;
    AlarmWatch watch({above, std::nullopt, 3});
    const std::vector<std::uint8_t> bytes = readings(2000, {{1000, 500, hot}});
    plotted.appendReadings(0, table.volts(), table.degrees(), bytes, nullptr);
    ASSERT_EQ(watch.look(plotted.degrees()).size(), 1u);
    // Leaves points 0..1199, and so the first 200 of the excursion that began at 1000.
    plotted.clearFrom(1200);
    watch.cut(plotted.degrees().size());
    // Hot again at 1200..1219, which continues the old excursion, and at 1250..1259, which is a
    // new one.
    plotted.appendReadings(1200, table.volts(), table.degrees(), readings(100, {{0, 20, hot}, {50, 10, hot}}),
                           nullptr);
    const std::vector<Excursion> began = watch.look(plotted.degrees());
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0].from, 1250);
    EXPECT_EQ(watch.excursions(), direct(plotted.degrees(), watch.limits()));
    ASSERT_EQ(watch.excursions().size(), 2u);
    EXPECT_EQ(watch.excursions()[0].to, 1219);
}

}  // namespace

}  // namespace model
