// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/report_text.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "measurement/failure.h"

namespace {

TEST(ShownText, LongTextsKeepTheirStartAndEndAroundAnEllipsis) {
    struct Case {
        std::string bytes;
        std::string shown;
    };
    const std::string longest(1000, 'a');
    const std::string tooLong = "<" + std::string(1000, 'b') + ">";
    // The NUL needs the explicit length 3, and the literal is split so that "\0" and "5" do not
    // join into one octal escape. The longest text kept whole has 1000 bytes; the one of 1002
    // keeps 499 at each end.
    const Case cases[] = {
        {"", ""},
        {"\xE9t\xE9", "\u00E9t\u00E9"},  // one character per byte
        {std::string("1\0"
                     "5",
                     3),
         "1\u24005"},
        {longest, longest},
        {tooLong, "<" + std::string(498, 'b') + "\u2026" + std::string(498, 'b') + ">"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(measurement::shownText(c.bytes), c.shown) << c.bytes.substr(0, 20);
}

TEST(ReportText, EveryKindOfFailureGivesItsMessage) {
    // Taking the exception by its own type lets make_exception_ptr store that type, not a base of
    // it.
    const auto textOf = [](auto exception) {
        return measurement::reportText(std::make_exception_ptr(exception));
    };
    EXPECT_EQ(textOf(measurement::Failure(std::string("'1\0' is bad", 11))), "'1\u2400' is bad.");
    EXPECT_EQ(textOf(std::bad_alloc()), "Out of memory.");
    EXPECT_EQ(textOf(std::runtime_error("Not enough timers available")), "Not enough timers available.");
    // What is not a standard exception is not turned into text but comes out again as thrown.
    EXPECT_THROW(measurement::reportText(std::make_exception_ptr(42)), int);
}

}  // namespace
