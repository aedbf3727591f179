// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QChar>
#include <QString>

namespace chart {

// The separators the charts write numbers with: the user's, once the window
// has passed them on. A null thousands separator leaves the digits ungrouped.
struct NumberSeparators {
    QChar decimal = u'.';
    QChar thousands = u',';
};

// `value` in the format "#,##0.###": thousands grouped, at most three decimals
// (rounded half away from zero), no trailing zeros, at least one integer digit,
// no minus sign on a value that rounds to zero.
QString formatNumber(double value, const NumberSeparators& separators);

}  // namespace chart
