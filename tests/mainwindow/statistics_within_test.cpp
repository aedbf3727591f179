// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "statistics_dialog.h"

namespace {

// The points whose X lies in the range, both ends included, summed directly.
TEST(StatisticsWithin, ThePointsOfTheXRangeBothEndsIncluded) {
    chart::PointStore store;
    // X never falls, but 2 occurs twice, so a range that begins at 2 has to take both points.
    const std::vector<std::pair<double, double>> points{{1, 2.5}, {2, -1},   {2, 4},   {3.5, 0.25},
                                                        {4, 3},   {10, 7.5}, {11, -2}, {12, 1}};
    for (const auto& [x, y] : points)
        store.append(x, y);
    // From 2 to 4 there are four points, with the mean 6.25 / 4 = 1.5625. The ranges 4.5 to 9.5,
    // -100 to 0.5 and 12.5 to 1e300 hold none, lying between, before and after the points.
    const chart::Limits cases[] = {
        {1, 12},     {2, 4},   {1.5, 3.9},    {2.5, 3.6},      {4.5, 9.5},
        {-100, 0.5}, {12, 12}, {12.5, 1e300}, {-1e300, 1e300},
    };
    for (const chart::Limits range : cases) {
        SCOPED_TRACE(testing::Message() << range.minimum << " to " << range.maximum);
        std::vector<double> ys;
        for (const auto& [x, y] : points)
            if (x >= range.minimum && x <= range.maximum)
                ys.push_back(y);
        const chart::YStatistics found = statisticsWithin(store, range);
        ASSERT_EQ(found.count, ys.size());
        // With no points the mean is NaN. The rest is skipped, since min_element would return the
        // end iterator, which must not be dereferenced.
        if (ys.empty()) {
            EXPECT_TRUE(std::isnan(found.mean));
            continue;
        }
        double sum = 0;
        for (double y : ys)
            sum += y;
        const double mean = sum / double(ys.size());
        // The squares are divided by the count, not by the count less one, so a single point has
        // the deviation 0.
        double squares = 0;
        for (double y : ys)
            squares += (y - mean) * (y - mean);
        EXPECT_EQ(found.lowest, *std::min_element(ys.begin(), ys.end()));
        EXPECT_EQ(found.highest, *std::max_element(ys.begin(), ys.end()));
        EXPECT_DOUBLE_EQ(found.mean, mean);
        // Compared with a tolerance because another way of summing may round differently; the
        // lowest and highest are values taken from the points and match exactly.
        EXPECT_NEAR(found.deviation, std::sqrt(squares / double(ys.size())), 1e-12);
    }
}

}  // namespace
