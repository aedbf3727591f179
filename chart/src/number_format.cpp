// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/number_format.h"

#include <charconv>
#include <cmath>

namespace chart {

namespace {

// Writes doubles as text. formatNumber() and formatFigure() lead to formatFixed();
// formatWithExponent() takes over where a value is too large, too small or, in formatToFit(), too
// wide. Both round with Qt first, then drop trailing zeros, and only then put in the caller's
// separators, because dropTrailingZeros() looks for a point. formatExact() stands apart and gives
// the shortest text that reads back as the same double.
constexpr double largestFixed = 1e15;  // beyond, the digits are the doubles' rounding

void dropTrailingZeros(QString& digits) {
    // Without a point the zeros carry value: 100 must not become 1.
    if (!digits.contains(u'.'))
        return;
    while (digits.endsWith(u'0'))
        digits.chop(1);
    if (digits.endsWith(u'.'))
        digits.chop(1);
}

// `value` with `decimals` decimals at most, as formatNumber() writes it.
QString formatFixed(double value, int decimals, const NumberSeparators& separators) {
    // Qt rounds the shortest decimal form of the value, so 2.0005 gives 2.001
    // as a reader of the decimal text expects.
    QString digits = QString::number(std::abs(value), 'f', decimals);
    dropTrailingZeros(digits);

    const qsizetype point = digits.indexOf(u'.');
    QString integer = point < 0 ? digits : digits.left(point);
    if (!separators.thousands.isNull()) {
        // Works from the right, so an insertion does not move the places still to come: 1234567
        // becomes 1234,567, then 1,234,567. A null separator turns grouping off.
        for (qsizetype at = integer.size() - 3; at > 0; at -= 3)
            integer.insert(at, separators.thousands);
    }

    QString text = integer;
    if (point >= 0)
        text += separators.decimal + digits.mid(point + 1);
    // A value rounded away gets no sign: -0.0001 with 3 decimals is "0", not "-0". The test is on
    // all digits, as -0.5 has the integer part 0 too.
    if (value < 0 && digits != u"0")
        text.prepend(u'-');
    return text;
}

}  // namespace

QString formatNumber(double value, const NumberSeparators& separators) {
    return formatFixed(value, 3, separators);
}

QString formatWithExponent(double value, const NumberSeparators& separators, int significant) {
    if (value == 0)
        return QStringLiteral("0");
    // Qt writes "d.ddde-07"; the rounding to the mantissa's digits may carry
    // into the exponent, which Qt has already done.
    const QString written = QString::number(std::abs(value), 'e', std::max(0, significant - 1));
    // For 0.00012345 and 3 significant digits Qt writes "1.23e-04"; reading the exponent as a
    // number drops its leading zero, giving "1.23E-4".
    const qsizetype e = written.indexOf(u'e');
    QString mantissa = written.left(e);
    dropTrailingZeros(mantissa);
    mantissa.replace(u'.', separators.decimal);
    const int exponent = written.mid(e + 1).toInt();
    QString text = value < 0 ? QStringLiteral("-") : QString();
    text += mantissa + (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+"));
    return text + QString::number(std::abs(exponent));
}

QString formatToFit(double value, const NumberSeparators& separators, double room,
                    const std::function<double(const QString&)>& width, int significant) {
    if (std::abs(value) >= largestFixed)
        return formatWithExponent(value, separators, significant);
    QString digits = formatNumber(value, separators);
    // The exponent form is the last resort and is returned even if it is wider than the room.
    // `width` must measure in the unit of `room`.
    return width(digits) <= room ? digits : formatWithExponent(value, separators, significant);
}

QString formatFigure(double value, const NumberSeparators& separators) {
    constexpr int smallSignificant = 3;
    constexpr double smallestFixed = 1e-4;
    const double magnitude = std::abs(value);
    // Zero and non-finite values leave here, since their logarithm has no usable int value below.
    if (magnitude == 0 || !std::isfinite(value))
        return formatNumber(value, separators);
    if (magnitude < smallestFixed)
        return formatWithExponent(value, separators, smallSignificant);
    if (magnitude >= largestFixed)
        return formatWithExponent(value, separators, 15);
    // The power of ten of the first digit. For 0.012345 it is -2, so 3 - 1 + 2 = 4 decimals give
    // 0.0123; from 0.1 up, the minimum of 3 decimals holds.
    const int leadingDigit = int(std::floor(std::log10(magnitude)));
    return formatFixed(value, std::max(3, smallSignificant - 1 - leadingDigit), separators);
}

QString formatExact(double value, QChar decimal) {
    // Catches negative zero too, which to_chars would write as "-0".
    if (value == 0)
        return QStringLiteral("0");
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room.
    char text[32];
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    QString exact = QString::fromLatin1(text, written.ptr - text);
    exact.replace(u'.', decimal);
    return exact;
}

}  // namespace chart
