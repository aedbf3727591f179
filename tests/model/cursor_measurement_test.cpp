// SPDX-License-Identifier: GPL-3.0-or-later

// What two cursors measure, checked figure by figure against a direct
// computation over every point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "measurement/conversion_table.h"
#include "model/cursor_measurement.h"
#include "model/point_store.h"

namespace model {

namespace {

// Chunks hold 2^21 points, blocks 256.
constexpr double chunkEdge = double(std::size_t{1} << 21);

// atA and atB stay empty when no point lies exactly at the cursor's X.
struct Direct {
    std::optional<double> atA;
    std::optional<double> atB;
    YStatistics between;
};

// Every point looked at, in long double, the mean and deviation in two passes.
Direct directly(const PointStore& points, double a, double b) {
    Direct direct;
    std::vector<double> ys;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double x = points.x(i);
        // The search goes on after a match, so among points of equal X the last one counts: with
        // four points to each X, cursor 3 gets point 15, not 12.
        if (x == a)
            direct.atA = points.y(i);
        if (x == b)
            direct.atB = points.y(i);
        // Both ends are included, and the cursors may come in either order.
        if (x >= std::min(a, b) && x <= std::max(a, b))
            ys.push_back(points.y(i));
    }
    direct.between.count = ys.size();
    // Without points only the count is set; the other figures keep the values YStatistics starts
    // with.
    if (ys.empty())
        return direct;
    long double sum = 0;
    direct.between.lowest = direct.between.highest = ys.front();
    for (const double y : ys) {
        sum += y;
        direct.between.lowest = std::min(direct.between.lowest, y);
        direct.between.highest = std::max(direct.between.highest, y);
    }
    // The second pass needs the finished mean. Summing squared distances from it avoids
    // subtracting two huge, nearly equal sums, as would happen for values around 1e6.
    const long double mean = sum / ys.size();
    long double squares = 0;
    for (const double y : ys)
        squares += (y - mean) * (y - mean);
    direct.between.mean = double(mean);
    direct.between.deviation = double(std::sqrt(squares / ys.size()));
    return direct;
}

// NaN where the direct computation has no points.
void expectClose(double measured, double direct, const char* what) {
    // The limits are values of points and must match exactly; `what` selects this, so the names
    // passed in must be spelled as here. Mean and deviation may differ by 1e-12, relative to the
    // direct figure once that exceeds 1: about 1e-6 for a mean of 1e6.
    if (std::isnan(direct))
        EXPECT_TRUE(std::isnan(measured)) << what;
    else if (std::string_view(what) == "lowest" || std::string_view(what) == "highest")
        EXPECT_EQ(measured, direct) << what;
    else
        EXPECT_NEAR(measured, direct, 1e-12 * std::max(1.0, std::abs(direct))) << what;
}

void expectAsDirect(const CurveBetweenCursors& measured, const Direct& direct) {
    EXPECT_EQ(measured.atA, direct.atA);
    EXPECT_EQ(measured.atB, direct.atB);
    EXPECT_EQ(measured.between.count, direct.between.count);
    expectClose(measured.between.lowest, direct.between.lowest, "lowest");
    expectClose(measured.between.highest, direct.between.highest, "highest");
    expectClose(measured.between.mean, direct.between.mean, "mean");
    expectClose(measured.between.deviation, direct.between.deviation, "deviation");
}

PointStore filled(std::size_t count, const std::function<void(PointStore&, std::size_t)>& add) {
    PointStore store;
    for (std::size_t i = 0; i < count; ++i)
        add(store, i);
    return store;
}

// The low bytes of a wave, as a Load appends them: one byte a point.
PointStore bytes(std::size_t count) {
    const measurement::ConversionTable header(5.0, 0.0);
    std::vector<std::uint8_t> lowBytes(count);
    // 37 is odd, so any 256 points in a row run through all the byte values, apart from the shift
    // by one after each 1000 points.
    for (std::size_t i = 0; i < count; ++i)
        lowBytes[i] = static_cast<std::uint8_t>((i * 37 + i / 1000) % 256);
    PointStore store;
    store.appendTabulatedRun(0, header.volts(), lowBytes);
    return store;
}

TEST(CursorMeasurement, EveryFigureAsComputedDirectly) {
    struct Case {
        std::string what;
        const PointStore* volts;
        const PointStore* degrees;
        double a;
        double b;
    };
    // Reaches 3000 points into a second chunk, so that cursors can be set on both sides of the
    // edge.
    const PointStore wave = bytes(std::size_t(chunkEdge) + 3000);
    const PointStore doubles = filled(
        5000, [](PointStore& s, std::size_t i) { s.append(double(i), std::sin(i * 0.01) * 1e3 + 1e6); });
    // X is 0, 3, 6 and so on: 300 and 6000 are points, 301 and 5999 are not, and between 301 and
    // 302 there is nothing at all.
    const PointStore gaps =
        filled(3000, [](PointStore& s, std::size_t i) { s.append(3.0 * i, double(i % 300) / 7); });
    // The division is one of whole numbers, so each X is shared by four points.
    const PointStore equalX =
        filled(2000, [](PointStore& s, std::size_t i) { s.append(double(i / 4), double(i)); });
    const PointStore one = filled(1, [](PointStore& s, std::size_t) { s.append(7, 2.5); });
    const PointStore none;
    // The two curves often differ on purpose: with cursors at 300 and 6000 the degrees end at
    // 4999, so they have a value at A but none at B.
    const Case cases[] = {
        {"bytes from end to end", &wave, &wave, 0, chunkEdge + 2999},
        {"bytes across a chunk's edge", &wave, &doubles, chunkEdge - 300, chunkEdge + 20},
        {"bytes on block edges", &wave, &wave, 256, 1024},
        {"bytes across spans of blocks", &wave, &wave, 65536 - 300, 3 * 65536 + 300},
        {"bytes just inside block edges", &wave, &wave, 255, 1025},
        {"B before A", &wave, &wave, 1025, 255},
        {"doubles far from 0", &doubles, &doubles, 17, 4321},
        {"X with gaps, cursors on points", &gaps, &doubles, 300, 6000},
        {"X with gaps, cursors between points", &gaps, &gaps, 301, 5999},
        {"equal X: the last point is the cursor's", &equalX, &equalX, 3, 400},
        {"one point", &one, &one, 7, 7},
        {"one cursor", &doubles, &gaps, 42, 42},
        {"no points between", &gaps, &gaps, 301, 302},
        {"one curve without points", &doubles, &none, 10, 20},
        {"first to last sample", &doubles, &doubles, 0, 4999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CursorMeasurement measured = measureBetween(*c.volts, *c.degrees, c.a, c.b);
        // The cursors come back as given, not sorted, even when B lies before A.
        EXPECT_EQ(measured.a, c.a);
        EXPECT_EQ(measured.b, c.b);
        expectAsDirect(measured.volts, directly(*c.volts, c.a, c.b));
        expectAsDirect(measured.degrees, directly(*c.degrees, c.a, c.b));
    }
}

TEST(CursorMeasurement, CursorsLandOnTheSamplesOfEitherCurve) {
    // The volts every third sample, the degrees from 10 on, one by one.
    const PointStore volts = filled(5, [](PointStore& s, std::size_t i) { s.append(3.0 * i, 1); });
    // The curves share the sample at 12, and the degrees' 10 and 11 fall between the volts' 9 and
    // 12.
    const PointStore degrees = filled(3, [](PointStore& s, std::size_t i) { s.append(10.0 + i, 1); });
    struct Case {
        double x;
        std::optional<double> nearest;
        std::optional<double> after;
        std::optional<double> before;
    };
    // After and before are strict and take the closer of the two curves: from 10 the next is 11 on
    // the degrees and the previous 9 on the volts. Beyond either end there is none, while the
    // nearest still exists: 12 for a cursor at 100.
    const Case cases[] = {
        {-5, 0, 0, std::nullopt},
        {0, 0, 3, std::nullopt},
        {1.5, 3, 3, 0},  // equally near: the higher
        {9.4, 9, 10, 9},
        {10, 10, 11, 9},
        {12, 12, std::nullopt, 11},
        {100, 12, std::nullopt, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(nearestSample(volts, degrees, c.x), c.nearest);
        EXPECT_EQ(sampleAfter(volts, degrees, c.x), c.after);
        EXPECT_EQ(sampleBefore(volts, degrees, c.x), c.before);
    }
    EXPECT_EQ(nearestSample(PointStore(), PointStore(), 1), std::nullopt);
}

}  // namespace

}  // namespace model
