// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <span>

#include "model/code_column.h"
#include "model/limits.h"
#include "model/y_statistics.h"

namespace model {

// How a table's values go with its codes: rising or falling with them (equal
// neighbours holding the same bits, so that any of them stands for the
// others), or in no order.
enum class Rank { ascending, descending, none };

Rank rankOf(std::span<const double> values);

// Whether two values are the same bits, so that 0.0 and -0.0 stay apart.
bool sameBits(double a, double b);

// A column of codes read through a table of their values: `values` holds the
// value of each code the column holds. With Order::codes the table must rank
// (ascending or descending); with Order::values its rank is none. Neither the
// column nor the table is copied: both must outlive this.
struct TabulatedCodes {
    const CodeColumn* codes;
    std::span<const double> values;
    Rank rank;

    double y(std::size_t index) const { return values[codes->code(index)]; }
    // The lowest and highest Y among the points [begin, end), begin < end.
    Limits yLimits(std::size_t begin, std::size_t end) const;
    // The statistics of the Y of the points [begin, end), begin < end,
    // worked out exactly from the count of each value (countedStatistics):
    // the mean and deviation are the doubles nearest to the true ones.
    YStatistics yStatistics(std::size_t begin, std::size_t end) const;
};

}  // namespace model
