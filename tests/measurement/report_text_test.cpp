// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/report_text.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "membaca/failure.h"

namespace {

TEST(ShownText, LongTextsKeepTheirStartAndEndAroundAnEllipsis) {
    struct Case {
        std::string bytes;
        std::string shown;
    };
    const std::string longest(1000, 'a');
    // 1002 characters, over the 1000 still shown whole; 499 from each end stay around the
    // ellipsis, 999 in all.
    const std::string tooLong = "<" + std::string(1000, 'b') + ">";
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
    // Wraps the exception by its own type, so reportText meets it as if it had been thrown.
    const auto textOf = [](auto exception) {
        return measurement::reportText(std::make_exception_ptr(exception));
    };
    // The length of 11 carries the text past its zero byte, which is then shown as U+2400.
    EXPECT_EQ(textOf(membaca::Failure(std::string("'1\0' is bad", 11))), "'1\u2400' is bad.");
    EXPECT_EQ(textOf(std::bad_alloc()), "Out of memory.");
    EXPECT_EQ(textOf(std::runtime_error("Not enough timers available")), "Not enough timers available.");
    // What is no std::exception is not turned into text but comes out again as thrown, here as an
    // int.
    EXPECT_THROW(measurement::reportText(std::make_exception_ptr(42)), int);
}

// A message box cannot wrap a line of digits: only a short quote leaves the
// reason on the screen.
TEST(ReportText, AQuotedLongLineIsShortenedAndTheMessagesWordsKept) {
    struct Case {
        std::string message;
        std::string report;
    };
    const std::string longest(100, '7');
    // A leading quote stays whole up to 100 characters; a longer one keeps 49 from each end. The
    // quote in "Cannot write" does not lead, so that message is cut as a whole, to 499 from each
    // end. The two messages that end in a quote mark gain no full stop.
    const Case cases[] = {
        {"'" + longest + "' is not a valid integer value", "'" + longest + "' is not a valid integer value."},
        {"'1" + std::string(10'000'000, '7') + "2' is not a valid integer value",
         "'1" + std::string(48, '7') + "\u2026" + std::string(48, '7') + "2' is not a valid integer value."},
        {"'it's' is bad", "'it's' is bad."},  // the quote ends at the last one
        {"'", "'"},
        {"Cannot write '" + std::string(2000, 'x') + "'",
         "Cannot write '" + std::string(485, 'x') + "\u2026" + std::string(498, 'x') + "'"},
    };
    // Prints only the first 20 bytes on failure, as one message runs to ten million.
    for (const Case& c : cases)
        EXPECT_EQ(measurement::reportText(c.message), c.report) << c.message.substr(0, 20);
}

}  // namespace
