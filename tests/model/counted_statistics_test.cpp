// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/counted_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "measurement/conversion_table.h"
#include "model/point_store.h"

namespace model {

namespace {

// A signed whole number of any size with sums, products and order done the
// plain way, digit by digit, to check the statistics against.
class Exact {
public:
    // Zero is the empty list of digits and is never negative; every operation keeps to this, so
    // that each number has just one form.
    Exact() = default;
    // Low half first: 5 becomes the digits {5, 0}, trimmed to {5}, and 0 becomes none.
    explicit Exact(std::uint64_t value) : digits_{std::uint32_t(value), std::uint32_t(value >> 32)} {
        trim();
    }

    // value * 2^1075, a whole number for every finite double, read from its bits.
    static Exact scaled(double value) {
        // Takes finite values only: the exponent bits of an infinity would be read as an ordinary
        // power of two.
        const auto bits = std::bit_cast<std::uint64_t>(value);
        const int biased = int(bits >> 52 & 0x7FF);
        const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
        // A normal double has an implied top bit and is M * 2^(biased - 1075), so scaling leaves M
        // * 2^biased. A subnormal lacks that bit and has the exponent of biased = 1. For 1.0, M is
        // 2^52 and biased is 1023, which gives 2^1075.
        Exact result(biased == 0 ? fraction : fraction | std::uint64_t(1) << 52);
        result = result * power(biased == 0 ? 1 : biased);
        // -0.0 has its sign bit set but must come out as plain zero, or it would order below 0.0.
        result.negative_ = (bits >> 63) != 0 && !result.digits_.empty();
        return result;
    }

    friend Exact operator+(const Exact& a, const Exact& b) {
        if (a.negative_ == b.negative_) {
            Exact sum = magnitudeSum(a, b);
            sum.negative_ = a.negative_ && !sum.digits_.empty();
            return sum;
        }
        // The smaller magnitude is taken from the larger, as magnitudeDifference requires, and the
        // larger one's sign is kept. Equal magnitudes leave zero, whose sign is then cleared.
        const bool aLarger = magnitudeOrder(a, b) >= 0;
        Exact difference = aLarger ? magnitudeDifference(a, b) : magnitudeDifference(b, a);
        difference.negative_ = (aLarger ? a.negative_ : b.negative_) && !difference.digits_.empty();
        return difference;
    }
    friend Exact operator-(const Exact& a, const Exact& b) {
        Exact negated = b;
        // Zero keeps its sign when negated, since a negative zero must not arise.
        negated.negative_ = !b.negative_ && !b.digits_.empty();
        return a + negated;
    }
    friend Exact operator*(const Exact& a, const Exact& b) {
        Exact product;
        product.digits_.assign(a.digits_.size() + b.digits_.size(), 0);
        for (std::size_t i = 0; i < a.digits_.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < b.digits_.size(); ++j) {
                // This cannot overflow: (2^32 - 1)^2 plus two further values of at most 2^32 - 1
                // is at most 2^64 - 1.
                carry += std::uint64_t(a.digits_[i]) * b.digits_[j] + product.digits_[i + j];
                product.digits_[i + j] = std::uint32_t(carry);
                carry >>= 32;
            }
            // No earlier round has reached this digit, so the carry can be stored rather than
            // added.
            product.digits_[i + b.digits_.size()] = std::uint32_t(carry);
        }
        product.trim();
        product.negative_ = a.negative_ != b.negative_ && !product.digits_.empty();
        return product;
    }
    // Signs decide first: false orders before true, so swapping the operands puts the negative
    // number lower. Between two negatives the order of the magnitudes is reversed. Only <=> is
    // defined, so equality has to be asked for through it.
    friend std::strong_ordering operator<=>(const Exact& a, const Exact& b) {
        if (a.negative_ != b.negative_)
            return b.negative_ <=> a.negative_;
        const std::strong_ordering magnitudes = magnitudeOrder(a, b) <=> 0;
        return a.negative_ ? 0 <=> magnitudes : magnitudes;
    }

private:
    // Whole digits of 32 bits become zeros below a single set bit: for 75 that is two zeros and
    // then 2^11. The exponent must not be negative.
    static Exact power(int exponent) {
        Exact result(std::uint64_t(1) << (exponent % 32));
        result.digits_.insert(result.digits_.begin(), std::size_t(exponent / 32), 0);
        return result;
    }
    static int magnitudeOrder(const Exact& a, const Exact& b) {
        // More digits mean a larger magnitude only because trim() leaves no zeros at the top.
        if (a.digits_.size() != b.digits_.size())
            return a.digits_.size() < b.digits_.size() ? -1 : 1;
        for (std::size_t i = a.digits_.size(); i-- > 0;)
            if (a.digits_[i] != b.digits_[i])
                return a.digits_[i] < b.digits_[i] ? -1 : 1;
        return 0;
    }
    static Exact magnitudeSum(const Exact& a, const Exact& b) {
        Exact sum;
        std::uint64_t carry = 0;
        // Runs on past the longer number while a carry is left: {0xFFFFFFFF} + {1} gives {0, 1}.
        for (std::size_t i = 0; i < std::max(a.digits_.size(), b.digits_.size()) || carry != 0; ++i) {
            carry += std::uint64_t(i < a.digits_.size() ? a.digits_[i] : 0) +
                     (i < b.digits_.size() ? b.digits_[i] : 0);
            sum.digits_.push_back(std::uint32_t(carry));
            carry >>= 32;
        }
        sum.trim();
        return sum;
    }
    // |a| - |b|, |a| >= |b|.
    static Exact magnitudeDifference(const Exact& a, const Exact& b) {
        Exact difference;
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < a.digits_.size(); ++i) {
            const std::int64_t digit =
                std::int64_t(a.digits_[i]) - (i < b.digits_.size() ? b.digits_[i] : 0) - borrow;
            // A negative digit borrows 2^32 from the next: in {0, 1} - {1} the first digit is -1
            // and becomes 0xFFFFFFFF, the second 1 - 0 - 1 = 0, which is trimmed. As |a| >= |b|,
            // no borrow is left at the end.
            borrow = digit < 0 ? 1 : 0;
            difference.digits_.push_back(std::uint32_t(digit + (borrow << 32)));
        }
        difference.trim();
        return difference;
    }
    void trim() {
        while (!digits_.empty() && digits_.back() == 0)
            digits_.pop_back();
    }

    bool negative_ = false;
    std::vector<std::uint32_t> digits_;  // the magnitude, least significant first
};

constexpr double infinity = std::numeric_limits<double>::infinity();

// Whether `got` is the double nearest to a number x, ties to even, where
// versus(m) orders m against 2x, both times 2^1075, for m twice a midpoint
// between doubles. A deviation has no midpoint below 0 to be checked against.
bool isNearest(double got, const std::function<std::strong_ordering(const Exact&)>& versus, bool deviation) {
    if (!std::isfinite(got))
        return false;
    // The last bit of the mantissa. A number exactly on a midpoint belongs to the even neighbour,
    // so equality is accepted only for an even `got`.
    const bool even = (std::bit_cast<std::uint64_t>(got) & 1) == 0;
    const Exact here = Exact::scaled(got);
    // Below 0 the midpoint is negative, and the deviation's comparison squares it: the sign would
    // be lost and a correct 0 rejected.
    if (!(deviation && got == 0)) {
        // The sum of two neighbours is twice their midpoint, which spares a division by 2 that
        // whole numbers might not allow.
        const std::strong_ordering below = versus(Exact::scaled(std::nextafter(got, -infinity)) + here);
        if (below > 0 || (below == 0 && !even))
            return false;
    }
    const double next = std::nextafter(got, infinity);
    // Above the largest double there is no finite neighbour, hence no midpoint to check.
    if (std::isfinite(next)) {
        const std::strong_ordering above = versus(here + Exact::scaled(next));
        if (above < 0 || (above == 0 && !even))
            return false;
    }
    return true;
}

// The count, limits, and that the mean and deviation are the doubles nearest
// to the exact ones: n * mean = sum, n^2 * deviation^2 = n * squares - sum^2.
void expectExact(const YStatistics& got, const std::vector<CountedValue>& values, const std::string& name) {
    Exact n;
    Exact sum;
    Exact squares;
    double lowest = infinity;
    double highest = -infinity;
    for (const CountedValue& counted : values) {
        // A value counted 0 times must not touch the limits either: -1e300 with count 0 is not the
        // lowest.
        if (counted.count == 0)
            continue;
        const Exact count(counted.count);
        const Exact value = Exact::scaled(counted.value);
        n = n + count;
        sum = sum + count * value;
        // The values carry a factor of 2^1075, so these squares carry 2^2150, as does the square
        // of the sum they are later set against.
        squares = squares + count * value * value;
        lowest = std::min(lowest, counted.value);
        highest = std::max(highest, counted.value);
    }
    // Compared through <=> as Exact has no ==. n cannot wrap, so a count that overflowed in the
    // statistics would show.
    EXPECT_EQ(Exact(got.count) <=> n, std::strong_ordering::equal) << name;
    EXPECT_EQ(got.lowest, lowest) << name;
    EXPECT_EQ(got.highest, highest) << name;
    const Exact two(2);
    const Exact four(4);
    // Asks whether m is below or above 2 * sum / n with both sides multiplied by n, which is
    // positive here, so nothing is divided or rounded.
    const auto versusMean = [&](const Exact& twiceMidpoint) { return twiceMidpoint * n <=> two * sum; };
    EXPECT_TRUE(isNearest(got.mean, versusMean, false)) << name << ": mean " << got.mean;
    // n^2 times the variance. For 1 and 3, once each: n = 2, sum = 4, squares = 10, so 20 - 16 =
    // 4, which is 2^2 * 1^2 for a deviation of 1.
    const Exact spread = n * squares - sum * sum;
    // Compares squares to avoid a root; this orders as the numbers themselves do only while the
    // midpoint is not negative.
    const auto versusDeviation = [&](const Exact& twiceMidpoint) {
        return twiceMidpoint * twiceMidpoint * n * n <=> four * spread;
    };
    EXPECT_TRUE(isNearest(got.deviation, versusDeviation, true)) << name << ": deviation " << got.deviation;
}

TEST(CountedStatistics, AreTheNearestDoublesToTheExactOnes) {
    constexpr double largest = std::numeric_limits<double>::max();
    constexpr double least = std::numeric_limits<double>::denorm_min();
    // Together with the half - 1 in its case this counts 2^64 - 1 values, the most a 64-bit count
    // can hold.
    constexpr std::uint64_t half = std::uint64_t(1) << 63;
    std::vector<CountedValue> volts;
    // Counts lie far apart, from 0 (at k = 11, for one) to over a billion at every third value.
    for (int k = 0; k < 256; ++k)
        volts.push_back({k * 5.0 / 255.0, std::uint64_t((k * 37) % 11 + (k % 3 == 0 ? 1'000'000'007 : 0))});
    std::vector<CountedValue> everyMagnitude;  // from the least subnormal to the largest, both signs
    for (int k = 0; k < 256; ++k)
        everyMagnitude.push_back(
            {(k % 2 == 0 ? 1 : -1) * std::ldexp(1 + k / 256.0, -1074 + k * 8), std::uint64_t(k * k + 1)});
    // The loop ends below 2^967, so the top of the range is added by itself.
    everyMagnitude.push_back({largest, 3});
    struct Case {
        const char* name;
        std::vector<CountedValue> values;
    };
    // In the halfway case the exact mean is 1 + 2^-53, midway between 1 and the next double; the
    // tie goes to 1, whose mantissa is even.
    const std::vector<Case> cases{
        {"one point", {{3.5, 1}}},
        {"halfway between two doubles", {{1.0, 1}, {1.0 + 0x1p-52, 1}}},
        // Just above halfway, by less than 64 bits of the mean or deviation
        // show: by a remainder, by bits shifted out, by a root's remainder.
        {"a mean a remainder above halfway", {{10184966020952764416.0, 1}, {14465, 1}, {0, 3}}},
        {"a mean far below its bits above halfway", {{2.0, 1}, {0x1p-52 + 0x1p-104, 1}}},
        {"a deviation just above halfway", {{0, 1}, {5500079879944731 * 0x1p-52, 3}}},
        {"ordinary volts", volts},
        {"huge and close together", {{1e20, 1}, {1e20 + 1e20 / 255, 1}, {1e20 + 128e20 / 255, 1}}},
        {"mixed signs far apart", {{-1e300, 3}, {1e-300, 5}, {2e299, 7}, {-0.0, 2}, {0.0, 1}}},
        {"subnormal", {{least, 1}, {1e-310, 2}, {-3e-320, 5}}},
        {"the largest of both signs", {{-largest, 1}, {largest, 1}}},
        {"the largest, as many times as there can be", {{largest, half}, {largest / 3, half - 1}}},
        {"counts in the billions", {{0.1, 3'000'000'000}, {0.2, 7}, {1e-5, std::uint64_t(1) << 40}}},
        {"every magnitude", everyMagnitude},
        {"all 0", {{0.0, 4}, {-0.0, 2}}},
        {"values counted 0 times", {{7.0, 0}, {1.0, 2}, {-1e300, 0}, {2.0, 1}}},
    };
    for (const Case& c : cases)
        expectExact(countedStatistics(c.values), c.values, c.name);
}

// Values drawn within windows of magnitude from one binary order to all of
// them, with random mantissas, signs and counts.
TEST(CountedStatistics, AreTheNearestDoublesForRandomValues) {
    std::mt19937_64 random(20261218);
    // 2098 is the distance from exponent -1074 to 1024: with that window the lowest exponent can
    // only be -1074 and the values range over all magnitudes.
    const int windows[] = {0, 3, 60, 300, 2098};
    for (int round = 0; round < 400; ++round) {
        const int window = windows[round % std::size(windows)];
        const int lowest = -1074 + int(random() % std::uint64_t(2098 - window + 1));
        const std::size_t size = 1 + random() % 40;
        std::vector<CountedValue> values;
        for (std::size_t i = 0; i < size; ++i) {
            const int exponent = lowest + int(random() % std::uint64_t(window + 1));
            // 53 random bits give a number in [0, 1), moved to [0.5, 1.5) so that it is never 0.
            const double mantissa = double(random() >> 11) * 0x1p-53 + 0.5;
            const double value = std::ldexp(random() % 2 == 0 ? mantissa : -mantissa, exponent);
            const std::uint64_t count = random() % 3 == 0 ? random() >> 40 : 1 + random() % 5;
            // At exponent 1024 a mantissa of 1 or more overflows to infinity, which Exact cannot
            // take, so 1.0 stands in. The + 1 keeps a count drawn as 0 from dropping its value.
            values.push_back({std::isfinite(value) ? value : 1.0, count + 1});
        }
        expectExact(countedStatistics(values), values, "round " + std::to_string(round));
    }
}

// Checked apart from the others because expectExact works on finite values only.
TEST(CountedStatistics, InfiniteValuesMakeTheMeanInfiniteAndTheDeviationNaN) {
    struct Case {
        const char* name;
        std::vector<CountedValue> values;
        double mean;
    };
    const Case cases[] = {
        {"above", {{1, 2}, {infinity, 1}}, infinity},
        {"below", {{-infinity, 3}, {1e300, 1}}, -infinity},
    };
    for (const Case& c : cases) {
        const YStatistics got = countedStatistics(c.values);
        EXPECT_EQ(got.mean, c.mean) << c.name;
        EXPECT_TRUE(std::isnan(got.deviation)) << c.name;
    }
    // Infinities of both signs have no mean, so here it is NaN as well.
    const YStatistics both = countedStatistics(std::vector<CountedValue>{{infinity, 1}, {-infinity, 1}});
    EXPECT_TRUE(std::isnan(both.mean) && std::isnan(both.deviation));
    EXPECT_EQ(countedStatistics(std::vector<CountedValue>{{1.0, 0}}).count, 0u);
}

// The curves of sample files, their headers ordinary to absurd, over ranges
// that take spans' and blocks' counts and counts of their own, against the
// points' own values counted one by one.
TEST(CodedStatistics, AreTheNearestDoublesForEveryHeader) {
    constexpr std::size_t count = 150'000;
    std::vector<std::uint8_t> lowBytes(count);
    for (std::size_t i = 0; i < count; ++i)
        lowBytes[i] = std::uint8_t(i % 7 == 0 ? (i * 131) >> 3 : 128 + 100 * std::sin(double(i) / 900));
    const std::pair<double, double> headers[] = {
        // range, lowest point
        {5, 0}, {1e20, 1e20}, {1e25, -3e24}, {-2, 1}, {1e-300, 1e-310}, {3e300, -1e300}, {1e308, 1e308},
    };
    // The range of a single point has a deviation of 0, which takes isNearest through its
    // exception for that value.
    const std::pair<std::size_t, std::size_t> ranges[] = {
        {0, count}, {1000, 140'000}, {65'536, 131'072}, {300, 301}, {70'000, 70'100},
    };
    for (const auto& [range, lowestPoint] : headers) {
        const measurement::ConversionTable table(range, lowestPoint);
        for (const auto& [curve, values] :
             {std::pair("volts", &table.volts()), std::pair("degrees", &table.degrees())}) {
            PointStore store;
            store.appendTabulatedRun(0, *values, lowBytes);
            for (const auto& [begin, end] : ranges) {
                // Filled from what the curve returns for each point, so the expected figures do
                // not rely on its codes or summaries. Codes that convert to equal values merge
                // into one entry.
                std::map<double, std::uint64_t> counts;
                for (std::size_t i = begin; i < end; ++i)
                    ++counts[store.y(i)];
                std::vector<CountedValue> counted;
                for (const auto& [value, times] : counts)
                    counted.push_back({value, times});
                std::ostringstream name;
                name << range << " from " << lowestPoint << ", " << curve << " " << begin << ".." << end;
                expectExact(store.yStatistics(begin, end), counted, name.str());
            }
        }
    }
}

// Readings 1, 0 and 128 of a file whose header is 1e20 and 1e20: their
// degrees deviate by 2,357,076,975,245,091,667,968 rounded to the nearest
// double, not by the double below it.
TEST(CodedStatistics, AHugeHeadersDeviationIsTheNearestDouble) {
    const measurement::ConversionTable table(1e20, 1e20);
    PointStore degrees;
    degrees.appendTabulatedRun(0, table.degrees(), std::vector<std::uint8_t>{1, 0, 128});
    // Compared for equality, not closeness, since the neighbouring double is the very result to
    // rule out.
    EXPECT_EQ(degrees.yStatistics(0, 3).deviation, 2357076975245091667968.0);
}

}  // namespace

}  // namespace model
