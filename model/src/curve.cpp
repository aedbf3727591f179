// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/curve.h"

#include <type_traits>

namespace model {

template <class Query>
auto Curve::askYs(const Query& query) const {
    return std::visit(
        [&query](const auto& ys) {
            if constexpr (std::is_pointer_v<std::decay_t<decltype(ys)>>)
                return query(*ys);
            else
                return query(ys);
        },
        ys_);
}

Limits Curve::yLimits(std::size_t begin, std::size_t end) const {
    return askYs([begin, end](const auto& ys) { return ys.yLimits(begin, end); });
}

YStatistics Curve::yStatistics(std::size_t begin, std::size_t end) const {
    if (begin >= end)
        return {};
    return askYs([begin, end](const auto& ys) { return ys.yStatistics(begin, end); });
}

YStatistics Curve::yStatisticsWithin(Limits xRange) const {
    const IndexRange within = indexRange(xRange);
    return yStatistics(within.begin, within.end);
}

}  // namespace model
