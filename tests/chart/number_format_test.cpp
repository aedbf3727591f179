// SPDX-License-Identifier: GPL-3.0-or-later

// The figures of the cursors' box, and the numbers copied from it.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include <QString>

#include "chart/number_format.h"

namespace chart {

namespace {

// The decimal separator comes first, then the one between groups of three digits.
const NumberSeparators point{u'.', u','};
const NumberSeparators comma{u',', u'.'};

// Trailing zeros are dropped after rounding: 0.00099996 rounds to 0.00100 and shows as 0.001.
// Larger numbers can show more than three digits, as 1234.5678 keeps three decimals.
TEST(NumberFormat, FiguresKeepThreeSignificantDigitsHoweverSmall) {
    struct Case {
        double value;
        NumberSeparators separators;
        std::string expected;
    };
    const Case cases[] = {
        {-0.00044925373134328, point, "-0.000449"},
        {0.012345, point, "0.0123"},
        {0.00099996, point, "0.001"},
        {1234.5678, point, "1,234.568"},
        {0.5, comma, "0,5"},
        {1.234e-7, point, "1.23E-7"},
        {-9.9996e-5, point, "-1E-4"},
        {2.5e-300, comma, "2,5E-300"},
        {1.5e300, point, "1.5E+300"},
        {123456789012345678.0, comma, "1,23456789012346E+17"},
        {0, point, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFigure(c.value, c.separators).toStdString(), c.expected) << c.value;

    // Across the doubles' range, each figure reads back within its three digits.
    for (double magnitude = 3.7e-308; magnitude < 1e307; magnitude *= 7.3) {
        for (const double value : {magnitude, -magnitude}) {
            const QString text = formatFigure(value, point);
            bool ok = false;
            const double read = QString(text).remove(u',').toDouble(&ok);
            ASSERT_TRUE(ok) << text.toStdString();
            // Three digits err by at most half a unit in the third, which weighs most at 1.00:
            // 0.005 / 1.00 is 0.5 %. The rest of 0.0051 leaves room for rounding in the doubles.
            EXPECT_LE(std::abs(read - value), 0.0051 * std::abs(value)) << text.toStdString();
        }
    }
}

// Negative zero is written as 0, which still compares equal to it.
TEST(NumberFormat, ExactNumbersAreUngroupedAndReadBackAsTheSameDouble) {
    struct Case {
        double value;
        QChar decimal;
        std::string expected;
    };
    const Case cases[] = {
        {1994, u'.', "1994"}, {1234567.5, u',', "1234567,5"}, {-0.00044925, u',', "-0,00044925"},
        {0.1, u'.', "0.1"},   {1e300, u'.', "1e+300"},        {-0.0, u',', "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatExact(c.value, c.decimal).toStdString(), c.expected) << c.value;

    // Values that need up to 17 digits to read back, such as 0.1 + 0.2, and the ends of the
    // doubles' range.
    for (const double value :
         {1.0 / 3, -2.0 / 3 * 1e-5, M_PI * 1e17, 0.1 + 0.2, 123456.789, 5e-324, DBL_MAX, -DBL_MIN}) {
        for (const QChar decimal : {QChar(u'.'), QChar(u',')}) {
            const QString text = formatExact(value, decimal);
            for (const QChar character : text)
                EXPECT_TRUE(character.isDigit() || character == decimal ||
                            QStringLiteral("-+e").contains(character))
                    << text.toStdString();
            EXPECT_EQ(QString(text).replace(decimal, u'.').toDouble(), value) << text.toStdString();
        }
    }
}

}  // namespace

}  // namespace chart
