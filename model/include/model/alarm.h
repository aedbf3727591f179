// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "model/curve.h"

namespace model {

// Limits on a curve's Y that raise an alarm: above an upper one, below a
// lower one, either or both (below under above), once beyond it for `after`
// samples.
struct AlarmLimits {
    std::optional<double> above;
    std::optional<double> below;
    double after = 0;

    bool any() const { return above || below; }
    bool operator==(const AlarmLimits&) const = default;
};

// A maximal stretch of consecutive points beyond the same limit (Y > above,
// or Y < below) that lasted at least the delay: from the X of its first
// point to that of its last, `first` and `last` their indexes, `extreme` its
// highest Y above or its lowest below.
struct Excursion {
    enum class Side { above, below };

    Side side;
    double from;
    double to;
    double extreme;
    std::size_t first;
    std::size_t last;

    // Its duration in samples, both ends counted.
    double samples() const { return to - from + 1; }
    bool operator==(const Excursion&) const = default;
};

// Watches one curve for excursions beyond `limits`, looking only at the
// points added since it last looked: blocks and spans whose Y limits (from
// their summaries) lie within the limits, or wholly beyond one, are taken
// whole, and only the others point by point. It must be told when the
// curve was cleared or cut.
class AlarmWatch {
public:
    explicit AlarmWatch(AlarmLimits limits) : limits_(limits) {}

    const AlarmLimits& limits() const { return limits_; }
    // Every excursion so far, in ascending X; the last may still be going on
    // (its `to` and `extreme` grow as points come).
    const std::vector<Excursion>& excursions() const { return excursions_; }

    // Takes in the points of `curve` added since the last look; returns the
    // excursions that began since (reached the delay), each once, as they
    // stand now. Throws std::bad_alloc, having taken in what it could.
    std::vector<Excursion> look(const Curve& curve);
    // As look(), counting the excursions that began as told.
    void takeIn(const Curve& curve);
    // The curve lost every point.
    void clear() noexcept;
    // The curve kept only its first `size` points; the next look takes in
    // again what may have changed.
    void cut(std::size_t size) noexcept;

private:
    enum class Where { within, above, below, mixed };

    // Forgets what was found, to be found again from the first point; what
    // was told stays told.
    void forgetExcursions() noexcept;

    // Points beyond one limit up to the end of what was scanned.
    struct Stretch {
        Excursion::Side side;
        double from;
        double extreme;
        std::size_t first;
        std::size_t last;
        bool listed;  // as excursions_.back(), once it lasted the delay
    };

    Where where(Limits ys) const;
    Where whereIs(double y) const { return where({y, y}); }
    // Goes back to where the stretch holding point `size` - 1 began.
    void rewind(const Curve& curve, std::size_t size);
    void scan(const Curve& curve, std::size_t begin, std::size_t end);
    // [begin, end) in whole units of `unit` points, aligned to them.
    void take(const Curve& curve, std::size_t begin, std::size_t end, std::size_t unit);
    void points(const Curve& curve, std::size_t begin, std::size_t end);
    // All the points [begin, end) beyond the limit of `side`, their extreme `extreme`.
    void beyond(const Curve& curve, std::size_t begin, std::size_t end, Excursion::Side side, double extreme);
    void close(const Curve& curve);
    // Lists the open stretch once it lasts the delay, or brings its entry up to date.
    void settle(const Curve& curve);

    AlarmLimits limits_;
    std::vector<Excursion> excursions_;
    std::optional<Stretch> open_;
    std::size_t scanned_ = 0;
    std::optional<std::size_t> cutTo_;  // the fewest points kept since the last look
    std::size_t reported_ = 0;          // the first of excursions_ not yet reported
    // Of the last excursion reported: one found again after a cut is not new.
    std::optional<std::size_t> lastReportedFirst_;
};

// Every excursion of `curve` beyond `limits`, as a watch finds them at one look.
std::vector<Excursion> excursionsOf(const Curve& curve, const AlarmLimits& limits);

}  // namespace model
