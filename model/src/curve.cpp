// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/curve.h"

namespace model {

// Answers questions about a curve's Y by handing an index range to whichever column `ys_` holds; a
// range of X is turned into indices first.
Limits Curve::yLimits(std::size_t begin, std::size_t end) const {
    return std::visit(
        [begin, end](const auto& ys) {
            // Some alternatives are held by pointer, others by value. Without the decay `ys`
            // counts as a reference, which is never a pointer type.
            if constexpr (std::is_pointer_v<std::decay_t<decltype(ys)>>)
                return ys->yLimits(begin, end);
            else
                return ys.yLimits(begin, end);
        },
        ys_);
}

YStatistics Curve::yStatistics(std::size_t begin, std::size_t end) const {
    // Columns may read the first point unasked, as DoubleColumn::scan() does, so an empty or
    // reversed range ends here.
    if (begin >= end)
        return {};
    return std::visit(
        [begin, end](const auto& ys) {
            if constexpr (std::is_pointer_v<std::decay_t<decltype(ys)>>)
                return ys->yStatistics(begin, end);
            else
                return ys.yStatistics(begin, end);
        },
        ys_);
}

YStatistics Curve::yStatisticsWithin(Limits xRange) const {
    const IndexRange within = indexRange(xRange);
    return yStatistics(within.begin, within.end);
}

}  // namespace model
