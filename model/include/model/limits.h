// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>

namespace model {

// From a minimum to a maximum, both included: an axis' limits, the X range
// asked of a point store, the Y of its points. They may be equal.
struct Limits {
    double minimum = 0;
    double maximum = 0;

    // The value `fraction` of the way from minimum to maximum; weighed so that
    // limits of opposite sign do not overflow between them (beyond them it may).
    double at(double fraction) const { return (1 - fraction) * minimum + fraction * maximum; }
    bool operator==(const Limits&) const = default;
};

// The limits that take in both.
inline Limits widened(Limits limits, Limits more) {
    return {std::min(limits.minimum, more.minimum), std::max(limits.maximum, more.maximum)};
}

}  // namespace model
