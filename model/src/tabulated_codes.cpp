// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/tabulated_codes.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "model/counted_statistics.h"

namespace model {

// Stricter than == for zeros, as 0 and -0 differ, and looser for NaN, which equals itself here.
bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Equal neighbours are allowed only with the same bits: 1, 1, 2 ascends, but 0, -0 has no rank,
// nor has a NaN beside a number. A constant, single or empty table counts as ascending, which is
// tried first.
Rank rankOf(std::span<const double> values) {
    const auto ranks = [values](auto before) {
        for (std::size_t i = 1; i < values.size(); ++i)
            if (!before(values[i - 1], values[i]) && !sameBits(values[i - 1], values[i]))
                return false;
        return true;
    };
    if (ranks(std::less<>()))
        return Rank::ascending;
    if (ranks(std::greater<>()))
        return Rank::descending;
    return Rank::none;
}

// The extremes are codes, not values. In the descending table 5, 3, 1 the highest code, 2, holds
// the minimum, 1.
Limits TabulatedCodes::yLimits(std::size_t begin, std::size_t end) const {
    const CodeExtremes extremes = codes->extremes(begin, end, values.data());
    if (rank == Rank::descending)
        return {values[extremes.highest], values[extremes.lowest]};
    return {values[extremes.lowest], values[extremes.highest]};
}

YStatistics TabulatedCodes::yStatistics(std::size_t begin, std::size_t end) const {
    const Limits limits = yLimits(begin, end);
    // No finite deviation exists here. The sum of the limits is infinite for 1 and infinity, NaN
    // for both infinities.
    if (!std::isfinite(limits.minimum) || !std::isfinite(limits.maximum))
        return {end - begin, limits.minimum, limits.maximum, limits.minimum + limits.maximum,
                std::numeric_limits<double>::quiet_NaN()};
    std::array<std::uint64_t, 256> counts{};
    codes->count(begin, end, counts);
    std::array<CountedValue, 256> counted;
    // Codes past the table stay unset, hence first() below.
    for (std::size_t code = 0; code < values.size(); ++code)
        counted[code] = {values[code], counts[code]};
    YStatistics statistics = countedStatistics(std::span(counted).first(values.size()));
    // The limits as yLimits() gives them, whichever of 0 and -0 comes first.
    statistics.lowest = limits.minimum;
    statistics.highest = limits.maximum;
    return statistics;
}

}  // namespace model
