// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <vector>

#include "model/grid.h"
#include "model/large_array.h"
#include "model/limits.h"

namespace model {

// The indexes [begin, end) of some points; begin <= end.
struct IndexRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The X of a curve's points, ascending. While each X is the one before + 1
// only the first is kept ("running"); once one is not, every X is kept, 8
// bytes a point, until the column is cleared.
class XColumn {
public:
    std::size_t size() const { return size_; }
    bool running() const { return !explicit_; }
    double x(std::size_t index) const {
        return explicit_ ? chunks_[index >> grid::chunkBits][index & grid::chunkMask]
                         : first_ + double(index);
    }
    // Whether points from `x` on, one X apart, run on from the last point
    // (or start an empty column) while it is running.
    bool runsOn(double x) const { return size_ == 0 || (!explicit_ && x == first_ + double(size_)); }

    // Appends `count` X running on from `first`, which must run on.
    void appendRunning(double first, std::size_t count) noexcept;
    // Keeps every X from now on (throws std::bad_alloc, changing nothing).
    void keepEach();
    // Room for `count` more X of a column that keeps each, set with set();
    // on failure (std::bad_alloc) nothing changes.
    void grow(std::size_t count);
    void set(std::size_t index, double x) { chunks_[index >> grid::chunkBits][index & grid::chunkMask] = x; }
    // Drops the X from `size` on; an empty column runs again.
    void truncate(std::size_t size) noexcept;

    // The first point whose X is >= x (lowerBound) or > x (upperBound);
    // size() when there is none. Logarithmic time; constant while running.
    std::size_t lowerBound(double x) const;
    std::size_t upperBound(double x) const;
    // The point nearest to `x`: among points of equal X the last, and of two
    // X equally near the higher; size() when there is none.
    std::size_t nearestIndex(double x) const;
    // The points whose X lies in `xRange`, both ends included; empty (at
    // lowerBound(xRange.minimum)) when none does.
    IndexRange indexRange(Limits xRange) const;

private:
    // The first index whose X makes `isPast` true, which holds from some
    // index on; size() when none does.
    template <class IsPast>
    std::size_t firstIndexWhere(double x, const IsPast& isPast) const;

    std::size_t size_ = 0;
    bool explicit_ = false;
    double first_ = 0;  // while running
    std::vector<LargeArray<double>> chunks_;
};

}  // namespace model
