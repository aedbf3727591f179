// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/regional_settings.h"

#include <gtest/gtest.h>

namespace {

// Checks that a system separator is kept only if it is one character that fits in a byte, and that
// an empty, longer or wider one gives the point.
TEST(RegionalSettings, DecimalSeparatorIsTheSystemsWhenItIsOneByteElseThePoint) {
    struct Case {
        QString system;
        QChar expected;
    };
    const Case cases[] = {
        {",", u','}, {".", u'.'},  {"\u00B7", u'\u00B7'},  // middle dot: still one byte
        {"", u'.'},  {",,", u'.'}, {"\u066B", u'.'},       // Arabic decimal separator
    };
    for (const Case& c : cases)
        EXPECT_EQ(singleByteDecimalSeparator(c.system), c.expected) << c.system.toStdString();
}

}  // namespace
