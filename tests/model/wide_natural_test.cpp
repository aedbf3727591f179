// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/wide_natural.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <random>
#include <string>

namespace model {

namespace {

using Wide = unsigned __int128;

// Hands over the value as two 64-bit limbs, the low one first, added to a zero at no shift.
WideNatural of(Wide value) {
    WideNatural result;
    result.addShifted(std::array{std::uint64_t(value), std::uint64_t(value >> 64)}, 0);
    return result;
}

// 2^bits - 1.
WideNatural ones(int bits) {
    // For 3 bits: 1 becomes 8, less 1 is 7, or 111 in binary.
    WideNatural result(1);
    result.shiftLeft(bits);
    result.subtract(WideNatural(1));
    return result;
}

// Numbers of up to 128 bits against the compiler's own, across limbs and
// shifts within them and across them.
TEST(WideNatural, MatchesWholeNumbersOf128Bits) {
    std::mt19937_64 random(128);
    const auto draw = [&random]() {
        // Drawing the width first makes short numbers, zero included, as likely as full ones;
        // plain 128-bit draws would nearly all fill both limbs. Zero bits needs its own branch,
        // since shifting a 128-bit value by 128 is undefined.
        const int bits = int(random() % 129);
        const Wide value = Wide(random()) << 64 | random();
        return bits == 0 ? Wide(0) : value >> (128 - bits);
    };
    for (int round = 0; round < 2000; ++round) {
        const std::string name = "round " + std::to_string(round);
        const Wide a = draw();
        const Wide b = draw();
        // Cut to one limb, so that a shift of up to 63 keeps it within 128 bits. The sum may still
        // need a 129th bit, which the built-in type and low128() both leave out.
        const Wide low = std::uint64_t(b);
        const int shift = int(random() % 128);
        EXPECT_EQ(of(a) <=> of(b), a <=> b) << name;

        WideNatural sum = of(a);
        sum.addShifted(std::array{std::uint64_t(low)}, shift % 64);
        EXPECT_EQ(sum.low128(), a + (low << (shift % 64))) << name;

        // Naturals have no negative values, so the smaller is taken from the larger.
        WideNatural difference = of(a > b ? a : b);
        difference.subtract(of(a > b ? b : a));
        EXPECT_EQ(difference.low128(), a > b ? a - b : b - a) << name;

        WideNatural shifted = of(a);
        // shiftRight() tells whether a one bit was dropped. Shifting 5 by 1 leaves 2 and loses a
        // bit, since 2 shifted back is 4.
        const bool lost = shifted.shiftRight(shift);
        EXPECT_EQ(shifted.low128(), a >> shift) << name;
        EXPECT_EQ(lost, (a >> shift << shift) != a) << name;
        shifted.shiftLeft(shift);
        EXPECT_EQ(shifted.low128(), a >> shift << shift) << name;

        // The lowest bit is set so that the divisor is never 0.
        const std::uint64_t divisor = std::uint64_t(b >> (shift % 64)) | 1;
        WideNatural quotient = of(a);
        // divideBy() returns the remainder and leaves the quotient in place, so the next check
        // needs this call first.
        EXPECT_EQ(quotient.divideBy(divisor), a % divisor) << name;
        EXPECT_EQ(quotient.low128(), a / divisor) << name;

        // Only the low limbs are multiplied: two factors below 2^64 always have a product that
        // fits in 128 bits.
        const Wide product = Wide(std::uint64_t(a)) * std::uint64_t(b);
        EXPECT_EQ(WideNatural::product(of(std::uint64_t(a)), of(std::uint64_t(b))).low128(), product) << name;
        WideNatural multiplied = of(std::uint64_t(a));
        multiplied.multiplyBy(std::uint64_t(b));
        EXPECT_EQ(multiplied.low128(), product) << name;
        const std::uint64_t high = std::uint64_t(a >> 64);
        EXPECT_EQ(of(a).bitLength(),
                  int(high != 0 ? 64 + std::bit_width(high) : std::bit_width(std::uint64_t(a))))
            << name;
    }
}

// (2^n - 1)^2 = 2^2n - 2^(n+1) + 1, with carries and borrows through every
// limb, up to the widths the statistics need.
TEST(WideNatural, CarriesAndBorrowsThroughEveryLimb) {
    for (const int n : {1, 63, 64, 65, 640, 2047, 2162, 2303}) {
        const std::string name = "n = " + std::to_string(n);
        const WideNatural square = WideNatural::product(ones(n), ones(n));
        WideNatural expected(1);
        expected.shiftLeft(2 * n);
        WideNatural twice(1);
        twice.shiftLeft(n + 1);
        // Subtracting before adding the 1 never goes below zero: for n = 1 it is 4 - 4 = 0, then
        // 1. That square of 1 has 1 bit, not 2n = 2, hence the exception below.
        expected.subtract(twice);
        expected.addShifted(std::array{std::uint64_t(1)}, 0);
        EXPECT_EQ(square, expected) << name;
        EXPECT_EQ(square.bitLength(), 2 * n - (n == 1 ? 1 : 0)) << name;

        WideNatural product = ones(n);
        product.multiplyBy(~std::uint64_t(0));
        // Multiplying by 2^64 - 1 is the same as shifting by 64 and subtracting the number once.
        WideNatural added = ones(n);
        added.shiftLeft(64);
        added.subtract(ones(n));
        EXPECT_EQ(product, added) << name;

        WideNatural top = square;
        // The square divided by 2^n is 2^n - 2 with a remainder of 1, so a bit must be reported
        // lost. For n = 2, 9 shifted by 2 is 2.
        EXPECT_TRUE(top.shiftRight(n)) << name;
        WideNatural below = ones(n);
        below.subtract(WideNatural(1));
        EXPECT_EQ(top, below) << name;

        // Adding 1 to n ones carries all the way up and leaves a single bit, so shifting it back
        // down by n loses nothing. The 1 left, divided by 3, is 0 with remainder 1.
        WideNatural all = ones(n);
        all.addShifted(std::array{std::uint64_t(1)}, 0);
        EXPECT_EQ(all.bitLength(), n + 1) << name;
        EXPECT_FALSE(all.shiftRight(n)) << name;
        EXPECT_EQ(all, WideNatural(1)) << name;
        EXPECT_EQ(all.divideBy(3), 1u) << name;
        EXPECT_TRUE(all.isZero()) << name;
    }
}

}  // namespace

}  // namespace model
