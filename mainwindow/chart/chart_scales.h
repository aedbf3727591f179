// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

namespace chart {

// The two limits of an axis; they may be equal.
struct Limits {
    double minimum = 0;
    double maximum = 0;

    // The value `fraction` of the way from minimum to maximum; weighed so that
    // limits of opposite sign do not overflow between them (beyond them it may).
    double at(double fraction) const { return (1 - fraction) * minimum + fraction * maximum; }
    bool operator==(const Limits&) const = default;
};

// What a chart's two axes span. The value axis has fixed limits; the bottom
// axis follows the points until a zoom or pan fixes both axes where the user
// left them, and a restore goes back to following the points with the value
// limits of the first zoom or pan.
class ChartScales {
public:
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

    // Zoom and pan: both axes show these limits until restore().
    void fix(Limits bottom, Limits value);
    // Does nothing unless zoomed or panned.
    void restore();

private:
    Limits value_;
    Limits pointsExtent_;
    std::optional<Limits> fixedBottom_;
    std::optional<Limits> valueBeforeFix_;
};

}  // namespace chart
