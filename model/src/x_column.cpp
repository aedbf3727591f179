// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/x_column.h"

#include <algorithm>
#include <cmath>

namespace model {

using namespace grid;

// Only the first X of an empty column is stored; later calls just lengthen the run, whatever their
// first is.
void XColumn::appendRunning(double first, std::size_t count) noexcept {
    if (size_ == 0)
        first_ = first;
    size_ += count;
}

void XColumn::keepEach() {
    if (explicit_)
        return;
    std::vector<LargeArray<double>> chunks;
    growChunks(chunks, 0, size_);
    for (std::size_t chunk = 0; chunk < chunks.size(); ++chunk) {
        const std::size_t first = chunk << chunkBits;
        const std::size_t count = std::min(chunkSize, size_ - first);
        for (std::size_t i = 0; i < count; ++i)
            chunks[chunk][i] = first_ + double(first + i);
    }
    // Swapped in only when complete: if memory runs out above, the column still runs from first_.
    chunks_ = std::move(chunks);
    explicit_ = true;
}

void XColumn::grow(std::size_t count) {
    growChunks(chunks_, size_, size_ + count);
    size_ += count;
}

void XColumn::truncate(std::size_t size) noexcept {
    size_ = std::min(size_, size);
    chunks_.resize(chunksFor(size_));
    // An emptied column runs again, so that the next appendRunning() sets its first X.
    if (size_ == 0) {
        explicit_ = false;
        chunks_.clear();
    }
}

// Bisects for the first X that is past, or size_ if none is. Once isPast holds, it must hold for
// all later X.
template <class IsPast>
std::size_t XColumn::firstIndexWhere(double x, const IsPast& isPast) const {
    std::size_t low = 0;
    std::size_t high = size_;
    // Running X one apart below 2^52 lie within an ulp of first + index:
    // the answer is within one of where x falls among them.
    if (!explicit_ && std::abs(first_) < 0x1p52 && double(size_) < 0x1p52) {
        const double at = x - first_;
        if (std::isnan(at))
            return size_;  // NaN is past no X, nor any X past it
        if (at <= 0) {
            high = 1;
        } else if (at >= double(size_)) {
            low = size_ - 1;
        } else {
            // With first_ 10 and x 12.5, near is 2 and only the indices 1 to 3 are searched;
            // lowerBound() finds 3.
            const auto near = static_cast<std::size_t>(at);
            low = near > 0 ? near - 1 : 0;
            high = std::min(size_, near + 2);
        }
    }
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (isPast(this->x(middle)))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

std::size_t XColumn::lowerBound(double x) const {
    // In an empty column the shortcut would look at an X that does not exist.
    if (size_ == 0)
        return 0;
    return firstIndexWhere(x, [x](double pointX) { return pointX >= x; });
}

std::size_t XColumn::upperBound(double x) const {
    if (size_ == 0)
        return 0;
    return firstIndexWhere(x, [x](double pointX) { return pointX > x; });
}

// Of equal X the last index wins, and a tie goes to the greater X: for x = 2 in 1, 3, 3 the answer
// is 2. An empty column gives 0.
std::size_t XColumn::nearestIndex(double x) const {
    const std::size_t above = upperBound(x);
    if (above == 0)
        return size_ == 0 ? size_ : upperBound(this->x(0)) - 1;
    const std::size_t atOrBelow = above - 1;  // the last of its X
    if (above == size_ || x - this->x(atOrBelow) < this->x(above) - x)
        return atOrBelow;
    return upperBound(this->x(above)) - 1;
}

IndexRange XColumn::indexRange(Limits xRange) const {
    const std::size_t begin = lowerBound(xRange.minimum);
    // Limits the wrong way round give an empty range, not one that ends before it begins.
    return {begin, std::max(begin, upperBound(xRange.maximum))};
}

}  // namespace model
