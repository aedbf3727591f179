// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/alarm.h"

#include <algorithm>
#include <limits>

#include "model/grid.h"

namespace model {

namespace {

using grid::blockSize;
using grid::spanSize;

// Rounds down to a multiple of `unit`; an index that already is one stays, here and in roundUp.
// For a unit of 4, 10 goes down to 8 and up to 12, while 12 stays 12 both ways.
constexpr std::size_t roundDown(std::size_t index, std::size_t unit) { return index / unit * unit; }
constexpr std::size_t roundUp(std::size_t index, std::size_t unit) {
    return (index + unit - 1) / unit * unit;
}

}  // namespace

// A Y equal to a limit is within it, and a limit not set is never passed. With only an upper limit
// of 5, Y from 2 to 5 are within, from 6 to 7 above, and from 3 to 7 mixed.
AlarmWatch::Where AlarmWatch::where(Limits ys) const {
    // Written so that a NaN among the Y sends the block to its points.
    if ((!limits_.above || ys.maximum <= *limits_.above) && (!limits_.below || ys.minimum >= *limits_.below))
        return Where::within;
    if (limits_.above && ys.minimum > *limits_.above)
        return Where::above;
    if (limits_.below && ys.maximum < *limits_.below)
        return Where::below;
    return Where::mixed;
}

// Tells each excursion once, as it stands at the look that first lists it. One still going on is
// told too; its later growth changes the entry in excursions_ but is not told again.
std::vector<Excursion> AlarmWatch::look(const Curve& curve) {
    takeIn(curve);
    std::vector<Excursion> began;
    for (std::size_t i = reported_; i < excursions_.size(); ++i) {
        const Excursion& excursion = excursions_[i];
        // After forgetExcursions() the list is built anew and reported_ is 0, so the index alone
        // would tell old excursions twice; those beginning no later than the last one told are
        // passed over.
        if (lastReportedFirst_ && excursion.first <= *lastReportedFirst_)
            continue;
        began.push_back(excursion);
        lastReportedFirst_ = excursion.first;
    }
    reported_ = excursions_.size();
    return began;
}

// Brings the excursions up to date with `curve`, reading only the points added since the last
// time, plus what a cut makes doubtful. A pending cut is dealt with before the scan, as it moves
// scanned_ back.
void AlarmWatch::takeIn(const Curve& curve) {
    if (curve.size() < scanned_)
        cut(curve.size());
    try {
        if (cutTo_) {
            rewind(curve, *cutTo_);
            cutTo_.reset();
        }
        scan(curve, scanned_, curve.size());
        scanned_ = curve.size();
        // The last stretch stays open, as the next points may prolong it, but is listed already if
        // it has lasted long enough.
        if (open_)
            settle(curve);
    } catch (...) {
        // Found again at the next look; those told are not told again.
        forgetExcursions();
        throw;
    }
}

// Leaves lastReportedFirst_ as it is: the next takeIn() reads the whole curve again, and look()
// needs it to keep from repeating itself.
void AlarmWatch::forgetExcursions() noexcept {
    excursions_.clear();
    open_.reset();
    scanned_ = 0;
    cutTo_.reset();
    reported_ = 0;
}

void AlarmWatch::clear() noexcept {
    forgetExcursions();
    lastReportedFirst_.reset();
}

// Only notes the cut, as going back needs the curve and may fail; takeIn() does it. Of several
// cuts the lowest counts: after cuts to 500 and then to 800, the points from 500 on may still be
// new ones.
void AlarmWatch::cut(std::size_t size) noexcept {
    if (size < scanned_)
        cutTo_ = std::min(cutTo_.value_or(size), size);
}

void AlarmWatch::rewind(const Curve& curve, std::size_t size) {
    // The points before `size` are as they were: the stretch that holds the
    // last of them is taken in again from its start, as it may go on now.
    std::size_t start = size;
    if (size > 0) {
        Where side = whereIs(curve.y(size - 1));
        // A NaN ends a stretch in points() just as a Y within the limits does, so there is none to
        // walk back through.
        if (side == Where::mixed)
            side = Where::within;
        if (side != Where::within) {
            start = size - 1;
            while (start > 0) {
                // At a block's start, the whole block before it is skipped if its lowest and
                // highest Y lie on the same side; otherwise the walk goes point by point, to the
                // stretch's first point.
                if (start % blockSize == 0 && where(curve.yLimits(start - blockSize, start)) == side) {
                    start -= blockSize;
                } else if (whereIs(curve.y(start - 1)) == side) {
                    --start;
                } else {
                    break;
                }
            }
        }
    }
    // The one that began at `start`, found again, was told; any later one is new.
    if (lastReportedFirst_ && *lastReportedFirst_ >= start) {
        // Looked up before the list is cut below, which drops the excursion at `start` as well.
        // Say those at 100 and 300 were told and the curve is cut to 120, inside the first:
        // `start` is 100, the mark goes back to 100, and a new one at 150 will be told.
        const bool startTold = std::any_of(excursions_.begin(), excursions_.end(),
                                           [start](const Excursion& told) { return told.first == start; });
        lastReportedFirst_ = startTold   ? std::optional(start)
                             : start > 0 ? std::optional(start - 1)
                                         : std::nullopt;
    }
    while (!excursions_.empty() && excursions_.back().first >= start)
        excursions_.pop_back();
    // An open stretch reached the last point scanned, so it either holds the last point kept, and
    // begins at `start`, or begins after it. Either way the scan finds it again.
    open_.reset();
    scanned_ = std::min(scanned_, start);
    reported_ = std::min(reported_, excursions_.size());
}

// Were a block 4 points and a span 16, [3, 42) would be read as point 3, the blocks of [4, 16),
// the span [16, 32), the blocks of [32, 40) and the points 40 and 41.
void AlarmWatch::scan(const Curve& curve, std::size_t begin, std::size_t end) {
    if (!limits_.any() || begin >= end)
        return;
    // Points up to the first whole block, whole blocks up to the first whole
    // span, whole spans, whole blocks, points.
    std::size_t at = begin;
    const std::size_t lastBlock = roundDown(end, blockSize);
    const std::size_t firstBlock = std::min(end, roundUp(at, blockSize));
    points(curve, at, firstBlock);
    at = firstBlock;
    if (at >= lastBlock)
        return points(curve, at, end);
    const std::size_t firstSpan = std::min(lastBlock, roundUp(at, spanSize));
    take(curve, at, firstSpan, blockSize);
    at = firstSpan;
    // Where no whole span fits, rounding down may land before `at`; the maximum keeps points from
    // being taken twice.
    const std::size_t lastSpan = std::max(at, roundDown(end, spanSize));
    take(curve, at, lastSpan, spanSize);
    take(curve, lastSpan, lastBlock, blockSize);
    points(curve, lastBlock, end);
}

// Goes through whole units in order, from their lowest and highest Y alone where these decide. A
// mixed span is split into blocks, and a mixed block into points, so the detail is read only
// around a crossing.
void AlarmWatch::take(const Curve& curve, std::size_t begin, std::size_t end, std::size_t unit) {
    for (std::size_t at = begin; at < end; at += unit) {
        const Limits ys = curve.yLimits(at, at + unit);
        switch (where(ys)) {
        case Where::within:
            close(curve);
            break;
        case Where::above:
            beyond(curve, at, at + unit, Excursion::Side::above, ys.maximum);
            break;
        case Where::below:
            beyond(curve, at, at + unit, Excursion::Side::below, ys.minimum);
            break;
        case Where::mixed:
            if (unit > blockSize)
                take(curve, at, at + unit, blockSize);
            else
                points(curve, at, at + unit);
            break;
        }
    }
}

void AlarmWatch::points(const Curve& curve, std::size_t begin, std::size_t end) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // A limit not set becomes an infinity that no Y can pass. A NaN fails both comparisons and so
    // ends the open stretch.
    const double above = limits_.above.value_or(infinity);
    const double below = limits_.below.value_or(-infinity);
    for (std::size_t i = begin; i < end; ++i) {
        const double y = curve.y(i);
        if (y > above)
            beyond(curve, i, i + 1, Excursion::Side::above, y);
        else if (y < below)
            beyond(curve, i, i + 1, Excursion::Side::below, y);
        else if (open_)
            close(curve);
    }
}

// Takes in [begin, end), all beyond the limit on `side`. Ranges come in order and anything within
// the limits closes the stretch, so one still open ends right before `begin` and can simply be
// extended.
void AlarmWatch::beyond(const Curve& curve, std::size_t begin, std::size_t end, Excursion::Side side,
                        double extreme) {
    if (open_ && open_->side == side) {
        open_->last = end - 1;
        open_->extreme = side == Excursion::Side::above ? std::max(open_->extreme, extreme)
                                                        : std::min(open_->extreme, extreme);
    } else {
        // Y that jump from beyond one limit to beyond the other make two excursions, each with a
        // single side.
        if (open_)
            close(curve);
        open_ = Stretch{side, curve.x(begin), extreme, begin, end - 1, false};
    }
    // Listed, or brought up to date, as it ends or the look does: X
    // ascend, so it lasts the delay then if ever on the way.
}

void AlarmWatch::settle(const Curve& curve) {
    Stretch& stretch = *open_;
    const double to = curve.x(stretch.last);
    if (stretch.listed) {
        // Only the open stretch is ever added, at the end, so once listed it is the last entry
        // until it closes.
        Excursion& listed = excursions_.back();
        listed.to = to;
        listed.last = stretch.last;
        listed.extreme = stretch.extreme;
    } else if (to - stretch.from + 1 >= limits_.after) {
        excursions_.push_back({stretch.side, stretch.from, to, stretch.extreme, stretch.first, stretch.last});
        stretch.listed = true;
    }
}

// Settles first, because beyond() updates only the stretch and not the list. A stretch shorter
// than the delay vanishes here.
void AlarmWatch::close(const Curve& curve) {
    if (open_)
        settle(curve);
    open_.reset();
}

// Uses takeIn() rather than look(), as nothing is told here; an excursion that lasts to the
// curve's end is included.
std::vector<Excursion> excursionsOf(const Curve& curve, const AlarmLimits& limits) {
    AlarmWatch watch(limits);
    watch.takeIn(curve);
    return watch.excursions();
}

}  // namespace model
