// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/number_format.h"

#include <cmath>

namespace chart {

QString formatNumber(double value, const NumberSeparators& separators) {
    // Qt rounds the shortest decimal form of the value, so 2.0005 gives 2.001
    // as a reader of the decimal text expects.
    QString digits = QString::number(std::abs(value), 'f', 3);
    while (digits.endsWith(u'0'))
        digits.chop(1);
    if (digits.endsWith(u'.'))
        digits.chop(1);

    const qsizetype point = digits.indexOf(u'.');
    QString integer = point < 0 ? digits : digits.left(point);
    if (!separators.thousands.isNull()) {
        for (qsizetype at = integer.size() - 3; at > 0; at -= 3)
            integer.insert(at, separators.thousands);
    }

    QString text = integer;
    if (point >= 0)
        text += separators.decimal + digits.mid(point + 1);
    if (value < 0 && digits != u"0")
        text.prepend(u'-');
    return text;
}

}  // namespace chart
