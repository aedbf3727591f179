// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <variant>

#include "model/double_column.h"
#include "model/limits.h"
#include "model/tabulated_codes.h"
#include "model/x_column.h"
#include "model/y_statistics.h"

namespace model {

// The points of one curve as its readers see them (the charts, the cursors,
// the statistics, the exports): in ascending X, and among equal X in the
// order they were added. A Curve reads columns it does not own, an X column
// and a Y column (codes through a table, or doubles), kept by a PointStore or
// by the readings of a Load (see PlotModel); it is valid while they are, and
// is cheap to copy. Without columns it has no points.
class Curve {
public:
    Curve() = default;
    Curve(const XColumn& xs, TabulatedCodes ys) : xs_(&xs), ys_(ys) {}
    Curve(const XColumn& xs, const DoubleColumn& ys) : xs_(&xs), ys_(&ys) {}

    std::size_t size() const { return xs_ ? xs_->size() : 0; }
    bool empty() const { return size() == 0; }
    // Index < size().
    double x(std::size_t index) const { return xs_->x(index); }
    double y(std::size_t index) const {
        if (const auto* codes = std::get_if<TabulatedCodes>(&ys_))
            return codes->y(index);
        return std::get<const DoubleColumn*>(ys_)->y(index);
    }

    // See XColumn: the first point at or past `x`, the nearest, those
    // within a range. Logarithmic time, constant while X runs on by 1.
    std::size_t lowerBound(double x) const { return xs_ ? xs_->lowerBound(x) : 0; }
    std::size_t upperBound(double x) const { return xs_ ? xs_->upperBound(x) : 0; }
    std::size_t nearestIndex(double x) const { return xs_ ? xs_->nearestIndex(x) : 0; }
    IndexRange indexRange(Limits xRange) const { return xs_ ? xs_->indexRange(xRange) : IndexRange{}; }

    // The lowest and highest Y among the points [begin, end); begin < end <=
    // size(). Time in proportion to the blocks of the range.
    Limits yLimits(std::size_t begin, std::size_t end) const;
    // The statistics of the Y of the points [begin, end); begin <= end <=
    // size(). Coded, exactly from the count of each value, so that the mean
    // and deviation are the doubles nearest to the true ones; as doubles,
    // merged from the blocks' summaries pairwise, so that rounding errors
    // grow with the logarithm of the number of points.
    YStatistics yStatistics(std::size_t begin, std::size_t end) const;
    // The statistics of the points whose X lies in `xRange`, both ends
    // included.
    YStatistics yStatisticsWithin(Limits xRange) const;

    // Whether its Y are codes, a byte a point.
    bool coded() const { return std::holds_alternative<TabulatedCodes>(ys_); }

private:
    const XColumn* xs_ = nullptr;
    std::variant<TabulatedCodes, const DoubleColumn*> ys_;
};

}  // namespace model
