// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "failure_message.h"
#include "measurement/numbers.h"

namespace measurement {
namespace {

using namespace std::literals;

// Holds the rules that turn text into numbers to tables of cases: toInteger for whole numbers,
// toReading as a quicker way that must agree with it, and toReal for decimals with a given
// separator. Accepted texts are compared by exact value and refused ones by their message.
// failureOf fetches that message and gives "no failure" when the conversion returns, so a text
// accepted by mistake fails the comparison too.
template <typename Conversion>
std::string failureOf(Conversion convert) {
    return failureMessage(convert).value_or("no failure");
}

TEST(IntegerRule, AcceptsDecimalAndHexForms) {
    struct Case {
        std::string_view text;
        std::int32_t expected;
    };
    // Leading spaces and zeros are skipped, and hex may begin with $, x or 0x in either case. Hex
    // digits fill the 32 bits as they are, so $80000000 is the smallest value and $FFFFFFFF is -1.
    const Case cases[] = {
        {"0", 0},
        {"   42", 42},
        {"+7", 7},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"000000000002147483647", 2147483647},
        {"$FF", 255},
        {"$ff", 255},
        {"xA", 10},
        {"X10", 16},
        {"0x7FFFFFFF", 2147483647},
        {"0X1f", 31},
        {"  $1", 1},
        {"$FFFFFFFF", -1},
        {"$80000000", std::numeric_limits<std::int32_t>::min()},
        {"$00000000000FF", 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toInteger(c.text), c.expected) << c.text;
    }
}

TEST(IntegerRule, RejectsWithTheWholeTextInTheMessage) {
    // Spaces may lead but not follow, tabs may do neither, and hex takes no sign. The decimal
    // limits are passed by one, $100000000 needs a 33rd bit, and "00x1" has one zero too many
    // before its x.
    const std::string_view cases[] = {
        "",           "   ", "12 ", "12\t", "\t12",  "2147483648", "-2147483649", "99999999999",
        "$100000000", "-$1", "+$1", "$",    "0x",    "00x1",       "$G",          "0xFF ",
        "+",          "- 1", "1.0", "1e3",  "1,000",
    };
    for (const std::string_view text : cases) {
        EXPECT_EQ(failureOf([&] { toInteger(text); }),
                  "'" + std::string(text) + "' is not a valid integer value");
    }
}

TEST(IntegerRule, LooksOnlyBeforeTheFirstNul) {
    // The sv suffix keeps the NUL and what follows it in the view; made from a plain literal, the
    // view would end before the NUL and the case would test nothing.
    EXPECT_EQ(toInteger("12\0abc"sv), 12);
    EXPECT_EQ(toInteger("$F\0F"sv), 15);
    EXPECT_THROW(toInteger("\0 12"sv), membaca::Failure);
    // The space before the NUL still counts as a trailing one.
    EXPECT_THROW(toInteger("1 \0"sv), membaca::Failure);
}

// The fast path for readings gives what the rule gives, value or message,
// for texts short enough to take it.
TEST(IntegerRule, ReadingFastPathAgreesWithTheRule) {
    // "1/1" and "9:9" hold the characters just below '0' and just above '9' in ASCII, where a
    // digit test off by one would show. "1\0" and "2" are separate literals because "\02" would be
    // a single octal escape.
    const std::string_view texts[] = {
        "0",
        "7",
        "42",
        "255",
        "999",
        "0007",
        "123456789",
        "1234567890",
        "",
        " 1",
        "1 ",
        "-1",
        "+1",
        "$F",
        "x1",
        "1a",
        "a1",
        "1a1",
        "1/1",
        "9:9",
        "12\0"sv,
        "1\0"
        "2"sv,
        "\0"sv,
        "-12",
        "1.5",
        "12345678 ",
    };
    // Turns a value or a message into one string, so that a conversion that returns and one that
    // throws compare as different.
    const auto outcome = [](auto convert) -> std::string {
        std::int32_t value = 0;
        return failureMessage([&] { value = convert(); }).value_or(std::to_string(value));
    };
    for (const std::string_view text : texts)
        EXPECT_EQ(outcome([&] { return toReading(text); }), outcome([&] { return toInteger(text); })) << text;
}

struct RealCase {
    std::string_view text;
    char separator;
    double expected;
};

TEST(RealRule, AcceptsTheWrittenForms) {
    // Spaces may follow here, unlike in integers. A lone separator counts as zero, and so does an
    // exponent without digits: "1e+" is 1.
    const RealCase cases[] = {
        {" 2.5 ", '.', 2.5},     {".", '.', 0.0},        {"1.", '.', 1.0},  {".5", '.', 0.5},
        {"1e", '.', 1.0},        {"1e+", '.', 1.0},      {".e7", '.', 0.0}, {"-1.5E-3", '.', -0.0015},
        {"+12e2", '.', 1200.0},  {"  0005  ", '.', 5.0}, {"2,5", ',', 2.5}, {" ,5 ", ',', 0.5},
        {"-1,25e1", ',', -12.5},
    };
    for (const RealCase& c : cases) {
        EXPECT_EQ(toReal(c.text, c.separator), c.expected) << c.text;
    }
}

TEST(RealRule, RoundsThroughExtendedToDouble) {
    // The largest double is about 1.7976931348623157e308, and a final 8 still rounds down to it,
    // while a final 9 overflows. 2e-324 is less than half the smallest denormal, about 4.94e-324,
    // and so becomes 0.
    const RealCase cases[] = {
        {"1.7976931348623158e308", '.', std::numeric_limits<double>::max()},
        {"4.9406564584124654e-324", '.', std::numeric_limits<double>::denorm_min()},
        {"1e-310", '.', 1e-310},
        {"2e-324", '.', 0.0},
        // Every exponent digit is read; the value is below even the extended range.
        {"1e-4999", '.', 0.0},
        // Extended holds 2^53 + 1 exactly, which then ties to the even double 2^53,
        // where a direct rounding would give 2^53 + 2.
        {"9007199254740993.0000000001", '.', 9007199254740992.0},
    };
    for (const RealCase& c : cases) {
        EXPECT_EQ(toReal(c.text, c.separator), c.expected) << c.text;
    }
}

TEST(RealRule, RejectsWithItsMessage) {
    struct Case {
        std::string_view text;
        char separator;
        std::string message;
    };
    // The separator is the given one alone: " 2.5 " fails with a comma. The two messages part at
    // the extended range: 1e4999 does not fit it and is no valid value, while 1e400 fits and fails
    // later, on the way to double.
    const Case cases[] = {
        {"", '.', "'' is not a valid floating point value"},
        {"   ", '.', "'   ' is not a valid floating point value"},
        {"-", '.', "'-' is not a valid floating point value"},
        {"e5", '.', "'e5' is not a valid floating point value"},
        {"- 1", '.', "'- 1' is not a valid floating point value"},
        {"\t1", '.', "'\t1' is not a valid floating point value"},
        {"1\t", '.', "'1\t' is not a valid floating point value"},
        {"1..5", '.', "'1..5' is not a valid floating point value"},
        {"1e1.5", '.', "'1e1.5' is not a valid floating point value"},
        {"1 2", '.', "'1 2' is not a valid floating point value"},
        {"1,000.5", '.', "'1,000.5' is not a valid floating point value"},
        {"$5", '.', "'$5' is not a valid floating point value"},
        {"INF", '.', "'INF' is not a valid floating point value"},
        {"NAN", '.', "'NAN' is not a valid floating point value"},
        {" 2.5 ", ',', "' 2.5 ' is not a valid floating point value"},
        // The exponent stops at 500, leaving its last digit behind.
        {"1e5000", '.', "'1e5000' is not a valid floating point value"},
        {"1e-00005000", '.', "'1e-00005000' is not a valid floating point value"},
        // Beyond the extended range.
        {"1e4999", '.', "'1e4999' is not a valid floating point value"},
        {"-1.2e4932", '.', "'-1.2e4932' is not a valid floating point value"},
        // Within the extended range but beyond double's.
        {"1e400", '.', "Floating point overflow"},
        {"-1.1e4932", '.', "Floating point overflow"},
        {"1.7976931348623159e308", '.', "Floating point overflow"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failureOf([&] { toReal(c.text, c.separator); }), c.message);
    }
}

// A header line may be megabytes of digits: judged whole, and quoted whole.
TEST(RealRule, LongNumbersAreJudgedWhole) {
    const std::string zeros(20'000, '0');
    EXPECT_EQ(toReal(zeros + "1.5", '.'), 1.5);
    // The 1 stands at 10^-20001, and e4999 lifts it just to 10^-15002. Reading a limited number of
    // digits, or the exponent alone, would give another result.
    EXPECT_EQ(toReal("0." + zeros + "1e4999", '.'), 0.0);  // below the extended range
    // 10^9932 stays beyond the extended range even at the lowest exponent.
    for (const std::string& text : {"1" + zeros.substr(0, 9932) + "e-4999", "1" + zeros}) {
        // 10^9932 with e-4999 is 10^4933, past the extended limit of about 1.19 * 10^4932.
        EXPECT_EQ(failureOf([&] { toReal(text, '.'); }),
                  "'" + text + "' is not a valid floating point value");
    }
}

TEST(RealRule, LooksOnlyBeforeTheFirstNul) {
    EXPECT_EQ(toReal("2.5\0junk"sv, '.'), 2.5);
    // An octal escape takes up to three digits, so "\000" is the NUL and "2.5" comes after it;
    // nothing is left before it to convert.
    EXPECT_THROW(toReal("\0002.5"sv, '.'), membaca::Failure);
}

TEST(RealRule, IgnoresTheProcessLocale) {
    // Copied into a string, as later setlocale calls may overwrite the text returned here.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // POSIX's names, then Windows'.
    const char* const withComma[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "German_Germany", "French_France"};
    // none_of stops at the first name setlocale accepts, which leaves that locale in force for the
    // conversions below. If all are refused the locale is unchanged, so the skip has nothing to
    // restore.
    if (std::none_of(std::begin(withComma), std::end(withComma),
                     [](const char* name) { return std::setlocale(LC_ALL, name) != nullptr; }))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    const double point = toReal("2.5", '.');
    const double comma = toReal("2,5", ',');
    // Put back before the checks, so that they and later tests run under the earlier locale.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(point, 2.5);
    EXPECT_EQ(comma, 2.5);
}

}  // namespace
}  // namespace measurement
