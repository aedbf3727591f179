// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/conversions.h"

#include <gtest/gtest.h>

#include <limits>

#include "failure_message.h"
#include "membaca/failure.h"

using namespace measurement;

// Checks the conversion of a raw reading to volts and on to degrees, by exact comparison of
// doubles: worked values first, then the low-byte rule, ranges of zero and below, and results too
// large for a double.
TEST(Conversions, WorkedValuesAreExact) {
    struct Case {
        std::int32_t reading;
        double range, lowestPoint, volts, degrees;
    };
    const Case cases[] = {
        {0, 5, 0, 0.0, -273.0},
        {128, 5, 0, 2.5098039215686274, -22.01960784313726},
        {255, 5, 0, 5.0, 227.0},
        {100, 1.5, 2, 2.588235294117647, -14.176470588235281},
    };
    // For 100 with range 1.5 and lowest point 2: 100 * 1.5 / 255 + 2 = 2.588..., then times 100
    // less 273 gives -14.176...
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reading);
        const double volts = voltage(c.reading, c.range, c.lowestPoint);
        EXPECT_EQ(volts, c.volts);
        EXPECT_EQ(degrees(volts), c.degrees);
    }
}

TEST(Conversions, OnlyTheLowByteOfAReadingCounts) {
    EXPECT_EQ(voltage(256, 5, 0), voltage(0, 5, 0));
    EXPECT_EQ(voltage(-1, 5, 0), voltage(255, 5, 0));
    // The smallest 32-bit value has a low byte of 0, so the lowest point comes back.
    EXPECT_EQ(voltage(std::numeric_limits<std::int32_t>::min(), 5, 1), 1.0);
}

TEST(Conversions, ZeroRangeGivesTheLowestPointAndNegativeRangeFalls) {
    for (std::int32_t reading : {0, 17, 255})
        EXPECT_EQ(voltage(reading, 0, 1.25), 1.25);
    EXPECT_GT(voltage(10, -5, 0), voltage(11, -5, 0));
    EXPECT_EQ(voltage(255, -5, 0), -5.0);
}

TEST(Conversions, ResultsBeyondDoubleOverflow) {
    const double huge = std::numeric_limits<double>::max();
    // 255 adds the full range to the lowest point, while 0 adds nothing and stays finite.
    EXPECT_EQ(failureMessage([&] { voltage(255, huge, huge); }), "Floating point overflow");
    EXPECT_NO_THROW(voltage(0, huge, huge));
    EXPECT_THROW(degrees(huge), membaca::Failure);
    EXPECT_THROW(spanTop(huge, huge), membaca::Failure);
    EXPECT_EQ(spanTop(2, 1.5), 3.5);
}
