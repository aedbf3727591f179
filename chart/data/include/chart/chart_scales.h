// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include "model/limits.h"

namespace chart {

// The charts' limits are the model's.
using model::Limits;

// A zoom in by a notch of the wheel or a key press; its inverse zooms out.
inline constexpr double zoomInStep = 0.8;

// What a chart's two axes span. The value axis has fixed limits; the bottom
// axis follows the points until a zoom or pan fixes both axes where the user
// left them, and a restore goes back to following the points with the value
// limits of the first zoom or pan.
class ChartScales {
public:
    enum class Axis { bottom, value };

    explicit ChartScales(Limits value);

    Limits value() const { return value_; }
    Limits bottom() const { return fixedBottom_.value_or(pointsExtent_); }

    // Throws measurement::Failure "Axis Maximum Value must be >= Minimum" when
    // `maximum` is below the minimum; equal is accepted.
    void setValueMaximum(double maximum);
    // Throws measurement::Failure "Axis Minimum Value must be <= Maximum" when
    // `minimum` is above the maximum; equal is accepted.
    void setValueMinimum(double minimum);

    // From the smallest to the largest X of the points; 0..0 without points.
    void setPointsExtent(Limits extent) { pointsExtent_ = extent; }

    // Whether a zoom or pan has fixed the axes.
    bool zoomedOrPanned() const { return fixedBottom_.has_value(); }
    // Whether an axis shows other limits than it would without the zoom or
    // pan: a zoom by wheel or key leaves the other axis as it was.
    bool bottomMoved() const { return fixedBottom_ && *fixedBottom_ != pointsExtent_; }
    bool valueMoved() const { return valueBeforeFix_ && *valueBeforeFix_ != value_; }

    // Zoom and pan: both axes show these limits until restore(). Refused
    // (returns false, nothing changes) when a limit is not finite.
    bool fix(Limits bottom, Limits value);
    // Zooms `axis` by `factor` (below 1: in) around its value `fraction` of
    // the way from its minimum to its maximum, which stays where it is; pans
    // `axis` by `fraction` of its span (positive: to higher values). Both fix
    // the scales; refused (false) as fix() is, and where the limits would
    // meet or not move.
    bool zoom(Axis axis, double fraction, double factor);
    bool pan(Axis axis, double fraction);
    // Does nothing unless zoomed or panned.
    void restore();

private:
    Limits limitsOf(Axis axis) const { return axis == Axis::bottom ? bottom() : value(); }
    bool fixAxis(Axis axis, Limits limits);

    Limits value_;
    Limits pointsExtent_;
    std::optional<Limits> fixedBottom_;
    std::optional<Limits> valueBeforeFix_;
};

}  // namespace chart
