// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <span>

#include "model/y_statistics.h"

namespace model {

// A value that `count` points hold.
struct CountedValue {
    double value;
    std::uint64_t count;
};

// The statistics of the points `values` counts, at most 2^64 - 1 in all, in
// any order, a value perhaps more than once. The mean and the deviation are
// the doubles nearest to their exact values (ties to even), at every
// magnitude: the sums are kept exactly and rounded once. Time grows with the
// number of values and with how many binary orders of magnitude they span,
// not with their counts.
YStatistics countedStatistics(std::span<const CountedValue> values);

}  // namespace model
