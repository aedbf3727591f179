// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/counted_statistics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "model/wide_natural.h"

namespace model {

namespace {

using Wide = unsigned __int128;

// A finite value other than 0 as ±odd * 2^exponent.
struct Binary {
    bool negative;
    std::uint64_t odd;
    int exponent;
};

Binary binaryOf(double value) {
    // Straight from the bits, cheaper than frexp() and ldexp().
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = int(bits >> 52 & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    const std::uint64_t whole = biased == 0 ? fraction : fraction | std::uint64_t(1) << 52;
    const int zeros = std::countr_zero(whole);
    return {(bits >> 63) != 0, whole >> zeros, std::max(biased, 1) - 1075 + zeros};
}

// The double nearest to (q + f) * 2^exponent, ties to even, where 0 <= f < 1
// and f > 0 exactly when `inexact`; q has at least 54 bits, so the bits below
// the double's last one include the one that decides.
double rounded(std::uint64_t q, bool inexact, int exponent) {
    // The bits to drop: those beyond 53, or more where the result is subnormal.
    const int dropped = std::max(int(std::bit_width(q)) - 53, -1074 - exponent);
    if (dropped > 64)
        return 0;  // below half the least subnormal
    const std::uint64_t kept = dropped == 64 ? 0 : q >> dropped;
    const std::uint64_t half = std::uint64_t(1) << (dropped - 1);
    const std::uint64_t rest = q & (half - 1 + half);
    const bool up = rest > half || (rest == half && (inexact || (kept & 1) != 0));
    // At most 2^53, so exact; ldexp only moves it.
    return std::ldexp(double(kept + (up ? 1 : 0)), exponent + dropped);
}

// The double nearest to a * 2^exponent / n, a > 0.
double quotient(WideNatural a, std::uint64_t n, int exponent) {
    // A shift that leaves the quotient 63 or 64 bits long.
    const int shift = 63 + int(std::bit_width(n)) - a.bitLength();
    bool inexact = false;
    if (shift >= 0)
        a.shiftLeft(shift);
    else
        inexact = a.shiftRight(-shift);
    inexact = a.divideBy(n) != 0 || inexact;
    return rounded(a.low64(), inexact, exponent - shift);
}

// The whole square root of t < 2^128, bit by bit from the top.
std::uint64_t wholeRoot(Wide t) {
    std::uint64_t root = 0;
    for (int bit = 63; bit >= 0; --bit) {
        const std::uint64_t candidate = root | std::uint64_t(1) << bit;
        if (Wide(candidate) * candidate <= t)
            root = candidate;
    }
    return root;
}

// The double nearest to sqrt(d) * 2^exponent / n, d > 0.
double rootQuotient(WideNatural d, std::uint64_t n, int exponent) {
    // An even shift that leaves d * 2^shift / n^2 125 to 128 bits long, so
    // that its root is 63 or 64: half the shift wanted, rounded up.
    const int wanted = 125 + 2 * int(std::bit_width(n)) - d.bitLength();
    const int half = wanted > 0 ? (wanted + 1) / 2 : wanted / 2;
    bool inexact = false;
    if (half >= 0)
        d.shiftLeft(2 * half);
    else
        inexact = d.shiftRight(-2 * half);
    // Whole division twice is whole division by n^2.
    inexact = d.divideBy(n) != 0 || inexact;
    inexact = d.divideBy(n) != 0 || inexact;
    const Wide t = d.low128();
    const std::uint64_t root = wholeRoot(t);
    inexact = Wide(root) * root != t || inexact;
    return rounded(root, inexact, exponent - half);
}

// The limbs of `product` * factor, product < 2^106.
std::array<std::uint64_t, 3> timesCount(Wide product, std::uint64_t factor) {
    const Wide low = Wide(std::uint64_t(product)) * factor;
    const Wide high = Wide(std::uint64_t(product >> 64)) * factor + (low >> 64);
    return {std::uint64_t(low), std::uint64_t(high), std::uint64_t(high >> 64)};
}

// A sum of shifted terms that adds each limb into a 128-bit column of its own
// and carries once at the end: carrying term by term took most of the time.
class ColumnSum {
public:
    // Room for terms of up to `limbs` limbs shifted by up to `largestShift`.
    ColumnSum(int largestShift, std::size_t limbs) : columns_(std::size_t(largestShift / 64) + limbs + 1) {}

    // Adds `limbs` (least significant first) times 2^shift.
    void add(std::span<const std::uint64_t> limbs, int shift) {
        const std::size_t offset = std::size_t(shift / 64);
        const int within = shift % 64;
        std::uint64_t carried = 0;  // the bits the limb below pushes up
        for (std::size_t i = 0; i < limbs.size(); ++i) {
            columns_[offset + i] += limbs[i] << within | carried;
            carried = within == 0 ? 0 : limbs[i] >> (64 - within);
        }
        columns_[offset + limbs.size()] += carried;
    }

    WideNatural total() const {
        WideNatural total;
        for (std::size_t i = 0; i < columns_.size(); ++i)
            total.addShifted(std::array{std::uint64_t(columns_[i]), std::uint64_t(columns_[i] >> 64)},
                             int(i) * 64);
        return total;
    }

private:
    std::vector<Wide> columns_;  // each adds at most one 64-bit limb a term
};

}  // namespace

YStatistics countedStatistics(std::span<const CountedValue> values) {
    YStatistics statistics;
    double infinite = 0;  // the sum of the values that are not finite
    int least = std::numeric_limits<int>::max();
    int most = std::numeric_limits<int>::min();
    std::vector<std::pair<Binary, std::uint64_t>> binaries;  // the finite values but 0
    binaries.reserve(values.size());
    for (const CountedValue& counted : values) {
        if (counted.count == 0)
            continue;
        statistics.count += counted.count;
        const double value = counted.value;
        statistics.lowest = statistics.lowest < value ? statistics.lowest : value;
        statistics.highest = statistics.highest > value ? statistics.highest : value;
        if (!std::isfinite(value)) {
            infinite += value;
        } else if (value != 0) {
            binaries.emplace_back(binaryOf(value), counted.count);
            least = std::min(least, binaries.back().first.exponent);
            most = std::max(most, binaries.back().first.exponent);
        }
    }
    if (statistics.count == 0)
        return {};
    if (infinite != 0 || std::isnan(infinite)) {
        statistics.mean = infinite;
        return statistics;
    }
    // With every value an integer times 2^least: the sum of the positive
    // integers, of the negative ones, and of their squares.
    const int spread = binaries.empty() ? 0 : most - least;
    ColumnSum positiveSum(spread, 2);
    ColumnSum negativeSum(spread, 2);
    ColumnSum squareSum(2 * spread, 3);
    for (const auto& [binary, count] : binaries) {
        const int shift = binary.exponent - least;
        const std::array<std::uint64_t, 3> sum = timesCount(binary.odd, count);
        (binary.negative ? negativeSum : positiveSum).add(std::span(sum).first(2), shift);
        squareSum.add(timesCount(Wide(binary.odd) * binary.odd, count), 2 * shift);
    }
    const WideNatural positive = positiveSum.total();
    const WideNatural negative = negativeSum.total();
    const bool belowZero = negative > positive;
    WideNatural sum = belowZero ? negative : positive;
    sum.subtract(belowZero ? positive : negative);
    const std::uint64_t n = statistics.count;
    statistics.mean = sum.isZero() ? 0.0 : quotient(sum, n, least);
    if (belowZero)
        statistics.mean = -statistics.mean;
    // n^2 times the variance, over 2^(2 * least): n * squares - sum^2.
    WideNatural squares = squareSum.total();
    squares.multiplyBy(n);
    squares.subtract(WideNatural::product(sum, sum));
    statistics.deviation = squares.isZero() ? 0.0 : rootQuotient(squares, n, least);
    return statistics;
}

}  // namespace model
