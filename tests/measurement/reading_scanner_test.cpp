// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/reading_scanner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "measurement/platform_cpu.h"

namespace measurement {
namespace {

using Scan = PlainScan (*)(const char*, const char*, std::uint8_t*, std::size_t);

// A scan under test, with the label that failure messages print for it.
struct Variant {
    const char* name;
    Scan scan;
};

// The chosen and the portable scan run on every machine. SSE2 joins unchecked, as it belongs to
// every x86-64 processor. AVX2 and AVX-512 join only where the support check passes, so a lesser
// machine leaves them untested.
std::vector<Variant> variants() {
    std::vector<Variant> all = {{"chosen", scanPlainReadings}, {"portable", scanPlainReadingsPortable}};
#if defined(__x86_64__)
    all.push_back({"SSE2", scanPlainReadingsSse2});
    if (avx2Supported())
        all.push_back({"AVX2", scanPlainReadingsAvx2});
    if (avx512Supported())
        all.push_back({"AVX-512", scanPlainReadingsAvx512});
#endif
    return all;
}

// The plain lines one by one: one to three digits, maybe a CR, then LF.
PlainScan lineByLine(const char* begin, const char* end, std::uint8_t* lowBytes, std::size_t capacity) {
    // Moves on only past a line taken whole, so each return gives the start of the first line not
    // taken.
    const char* line = begin;
    std::size_t count = 0;
    for (;;) {
        const auto* lf =
            static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
        if (lf == nullptr || count == capacity)
            return {line, count};
        // Drops a single CR: "2\r\r\n" leaves "2\r", which the digit check refuses. Testing lf >
        // line first keeps an empty line from looking at the byte before it.
        const char* digitsEnd = lf > line && lf[-1] == '\r' ? lf - 1 : lf;
        if (digitsEnd - line < 1 || digitsEnd - line > 3)
            return {line, count};
        int value = 0;
        for (const char* digit = line; digit < digitsEnd; ++digit) {
            if (*digit < '0' || *digit > '9')
                return {line, count};
            value = value * 10 + (*digit - '0');
        }
        // Keeps the low eight bits: 256 is stored as 0 and 999 as 231.
        lowBytes[count++] = static_cast<std::uint8_t>(value);
        line = lf + 1;
    }
}

// Text between padding of random bytes; the byte before it is a LF.
struct Padded {
    // The ends are worked out from the string at each call, as stored pointers could dangle once a
    // Padded is copied or moved.
    std::string bytes;
    const char* begin() const { return bytes.data() + scanPaddingBefore; }
    const char* end() const { return bytes.data() + bytes.size() - scanPaddingAfter; }
};

Padded padded(const std::string& text, std::mt19937& random) {
    std::string bytes;
    // One byte fewer than the padding, because the LF after it fills the last place.
    for (std::size_t i = 0; i + 1 < scanPaddingBefore; ++i)
        bytes += static_cast<char>(random());
    bytes += '\n';
    bytes += text;
    // Bytes that could carry on a line: a scan that looked past the end could finish the unended
    // "2" of "1\n2" and count it.
    for (std::size_t i = 0; i < scanPaddingAfter; ++i)
        bytes += "\n5\r"[random() % 3];
    return {bytes};
}

// Holds each variant to the reference's stop, count and low bytes. The ASSERTs leave only this
// function, so a caller that loops has to look at HasFailure itself.
void expectSameAsLineByLine(const std::string& text, std::size_t capacity, std::mt19937& random) {
    const Padded input = padded(text, random);
    // The extra byte keeps the buffer from being empty at capacity 0.
    std::vector<std::uint8_t> expected(capacity + 1);
    const PlainScan reference = lineByLine(input.begin(), input.end(), expected.data(), capacity);
    constexpr std::size_t guard = 64;
    for (const Variant& variant : variants()) {
        std::vector<std::uint8_t> got(capacity + guard, 0xAA);
        const PlainScan scan = variant.scan(input.begin(), input.end(), got.data(), capacity);
        ASSERT_EQ(scan.stop - input.begin(), reference.stop - input.begin()) << variant.name;
        ASSERT_EQ(scan.readings, reference.readings) << variant.name;
        // Compares only the bytes counted as readings; what a variant leaves between them and the
        // capacity is its own affair.
        ASSERT_EQ(std::memcmp(got.data(), expected.data(), scan.readings), 0) << variant.name;
        ASSERT_EQ(std::vector<std::uint8_t>(got.begin() + capacity, got.end()),
                  std::vector<std::uint8_t>(guard, 0xAA))
            << variant.name << " wrote past its capacity";
    }
}

TEST(ReadingScanner, StopsAtTheFirstLineThatIsNotPlain) {
    struct Case {
        std::string text;
        std::size_t readings;
        std::size_t stop;
    };
    // Stop is the offset of the first line refused, or the end of the text: "255\n256\n" gives two
    // readings and stops at 8, while "1\n2" stops at 2, its last line having no LF.
    const Case cases[] = {
        {"1\n22\n333\n", 3, 9}, {"1\r\n22\r\n", 2, 7}, {"255\n256\n", 2, 8}, {"1\n1000\n2\n", 1, 2},
        {"1\n\n2\n", 1, 2},     {"1\n 2\n", 1, 2},     {"1\n2 \n", 1, 2},    {"1\n+2\n", 1, 2},
        {"1\n\r2\n", 1, 2},     {"1\n2\r\r\n", 1, 2},  {"1\n\x1a\n", 1, 2},  {"1\n2", 1, 2},
        {"1\n$F\n", 1, 2},      {"999\n000\n", 2, 8},  {"\n", 0, 0},         {"", 0, 0},
    };
    std::mt19937 random(1);
    for (const Case& c : cases) {
        const Padded input = padded(c.text, random);
        for (const Variant& variant : variants()) {
            std::uint8_t lowBytes[8];
            const PlainScan scan = variant.scan(input.begin(), input.end(), lowBytes, 8);
            EXPECT_EQ(scan.readings, c.readings) << variant.name << " " << c.text;
            EXPECT_EQ(static_cast<std::size_t>(scan.stop - input.begin()), c.stop)
                << variant.name << " " << c.text;
        }
    }
}

TEST(ReadingScanner, EveryVariantReadsAsLineByLine) {
    std::mt19937 random(42);
    // The first eight pieces are digits and line ends; the later ones, drawn only every third
    // round, bring in lone CRs and bytes that are not digits.
    const char* const pieces[] = {"0", "7", "9", "1", "\n", "\n", "\n", "\r\n", "\r", "x", " ", "\x1a", "00"};
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Several of the widest blocks.
        const std::size_t size = random() % 600;
        // Mostly plain lines, so that scans get far.
        const std::size_t kinds = round % 3 == 0 ? std::size(pieces) : 8;
        while (text.size() < size)
            text += pieces[random() % kinds];
        // A capacity below 40 lets scans end on a full buffer. The 1000 is never reached, as a
        // text of at most 601 bytes, at two or more a line, holds no more than 300 readings.
        const std::size_t capacity = round % 4 == 0 ? random() % 40 : 1000;
        expectSameAsLineByLine(text, capacity, random);
        if (HasFailure()) {
            ADD_FAILURE() << "round " << round;
            return;
        }
    }
}

TEST(ReadingScanner, ReadsEveryReadingOfUpToThreeDigits) {
    std::string text;
    for (int value = 0; value < 1000; ++value) {
        text += std::to_string(value) + (value % 3 == 0 ? "\r\n" : "\n");
        // The same value padded to three digits, so 7 is read as "7" and "007". That makes 2000
        // readings, well within the capacity of 5000.
        text += (value < 10 ? "00" : value < 100 ? "0" : "") + std::to_string(value) + "\n";
    }
    std::mt19937 random(3);
    expectSameAsLineByLine(text, 5000, random);
}

}  // namespace
}  // namespace measurement
