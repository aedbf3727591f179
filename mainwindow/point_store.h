#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <vector>

// The points of one line series, in ascending X; among equal X, in the order
// they were added. While every point's X is the previous one's + 1 only the Y
// values are kept (8 bytes a point); any other X makes the store keep X too
// (16 bytes a point) until it is cleared. Values live in chunks of fixed size,
// so growing never copies what is stored. The lowest and highest Y of each
// block of points are kept up to date, so that yLimits() of any range costs
// time in proportion to its blocks, not its points.
class PointStore {
public:
    struct YLimits {
        double lowest;
        double highest;
    };

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Index < size().
    double x(std::size_t index) const {
        return keepsX_ ? xs_[index >> chunkBits][index & chunkMask] : firstX_ + double(index);
    }
    double y(std::size_t index) const { return ys_[index >> chunkBits][index & chunkMask]; }

    // Goes after all points of equal X. Constant time at the end; elsewhere
    // linear in the points that move up.
    void insert(double x, double y);
    // ys[i] at X = firstX + i, the same as insert() one by one. Linear in ys at
    // the end; elsewhere linear in ys and the points that move up.
    void insertRun(double firstX, std::span<const double> ys);
    // Removes every point and releases the storage.
    void clear() { *this = PointStore(); }

    // The first point whose X is >= x (lowerBound) or > x (upperBound);
    // size() when there is none.
    std::size_t lowerBound(double x) const;
    std::size_t upperBound(double x) const;

    // The lowest and highest Y among the points [begin, end); begin < end <= size().
    YLimits yLimits(std::size_t begin, std::size_t end) const;

private:
    static constexpr std::size_t chunkBits = 20;  // 8 MiB of doubles a chunk
    static constexpr std::size_t chunkSize = std::size_t{1} << chunkBits;
    static constexpr std::size_t chunkMask = chunkSize - 1;
    static constexpr std::size_t blockSize = 256;  // divides chunkSize: a block never spans two chunks

    using Chunk = std::unique_ptr<double[]>;

    // ys at firstX, firstX + 1, ... where X runs on by 1 from the last point,
    // or into an empty store.
    void appendContinuingRun(double firstX, std::span<const double> ys);
    void pushBack(double x, double y);
    void keepX();
    // Room for `count` points; their values are left to the caller.
    void grow(std::size_t count);
    void summariseFrom(std::size_t index);
    YLimits scan(std::size_t begin, std::size_t end) const;
    // The first index whose X makes isPast true; size() when none does.
    std::size_t firstIndexWhere(const std::function<bool(double)>& isPast) const;

    std::vector<Chunk> ys_;
    std::vector<Chunk> xs_;  // as many chunks as ys_ while keepsX_, none before
    bool keepsX_ = false;
    double firstX_ = 0;  // X of the first point while X runs on by 1
    std::size_t size_ = 0;
    std::vector<YLimits> blocks_;  // one per blockSize points, the last maybe partly filled
};
