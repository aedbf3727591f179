// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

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

// `value` (finite) with an exponent, as "1.5E+300" or "-4.49E-7": one integer
// digit, up to `significant` - 1 decimals (rounded, no trailing zeros), then
// "E", the exponent's sign and its digits. Zero is "0".
QString formatWithExponent(double value, const NumberSeparators& separators, int significant);

// formatNumber(), or formatWithExponent() with `significant` digits where
// that is wider than `room` by `width()` (huge values run to hundreds of
// digits) or the value's magnitude is 10^15 or more, where a double's digits
// no longer tell more than its exponent does.
QString formatToFit(double value, const NumberSeparators& separators, double room,
                    const std::function<double(const QString&)>& width, int significant = 15);

// A measured figure, which may be far smaller than the charts' steps: as
// formatNumber(), but with as many more decimals as give three significant
// digits down to 0.0001, and with an exponent and three significant digits
// below; from 10^15 on, with an exponent and 15 significant digits. A
// non-zero value never reads 0.
QString formatFigure(double value, const NumberSeparators& separators);

// `value` for other programs to read: the shortest text that reads back as
// the same double (an exponent "e" where that is shorter), no grouping, the
// point replaced by `decimal`; "0" for both zeros.
QString formatExact(double value, QChar decimal);

}  // namespace chart
