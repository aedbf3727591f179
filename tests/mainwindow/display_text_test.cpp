// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow/display_text.h"

#include <gtest/gtest.h>

#include <string>

TEST(DisplayText, LongTextsKeepTheirStartAndEndAroundAnEllipsis) {
    struct Case {
        std::string bytes;
        QString shown;
    };
    const std::string longest(1000, 'a');
    const std::string tooLong = "<" + std::string(1000, 'b') + ">";
    // 1000 characters are shown whole. The 1002 of tooLong shrink to 999: 499 from either end
    // around the ellipsis. The NUL literal is split because "\05" would be one octal escape, and
    // its length is given because a plain C string would end at the NUL.
    const Case cases[] = {
        {"", ""},
        {"\xE9t\xE9", QString::fromUtf8("\u00E9t\u00E9")},  // one character per byte
        {std::string("1\0"
                     "5",
                     3),
         QString::fromUtf8("1\u24005")},
        {longest, QString(1000, 'a')},
        {tooLong, "<" + QString(498, 'b') + QChar(0x2026) + QString(498, 'b') + ">"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(displayText(c.bytes), c.shown) << c.bytes.substr(0, 20);
}
