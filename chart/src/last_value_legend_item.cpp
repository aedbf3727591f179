// SPDX-License-Identifier: GPL-3.0-or-later

#include "last_value_legend_item.h"

#include <algorithm>

#include "line_series.h"

namespace chart {

LastValueLegendItem::LastValueLegendItem(QCPLegend* legend, const LineSeries* series)
    : SeriesLegendItem(legend, series) {}

QString LastValueLegendItem::text() const {
    const model::Curve& points = series().points();
    if (points.empty())
        return {};
    // Points are in ascending X; among equal X the last added comes last.
    return written(points.y(points.size() - 1)) + u' ';
}

QString LastValueLegendItem::written(double value) const {
    const QFontMetricsF metrics(mFont);
    return formatToFit(value, separators_, mParentPlot->viewport().width() / 3.0,
                       [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
}

void LastValueLegendItem::draw(QCPPainter* painter) {
    const QString rowText = text();
    if (rowText.isEmpty())
        return;
    drawRow(painter, rowText, Qt::ElideRight);
}

QString LastValueLegendItem::widestText() const {
    // "#,##0.###" writes a value up to the magnitude with at most its integer
    // digits and separators, a minus sign and three decimals; with an
    // exponent, a minus sign, 15 digits and at most the magnitude's exponent.
    const QString largest = written(largestMagnitude_);
    const qsizetype exponent = largest.indexOf(u'E');
    QString text = exponent < 0 ? u'-' + largest.left(largest.indexOf(separators_.decimal)) +
                                      separators_.decimal + QStringLiteral("000 ")
                                : u'-' + QStringLiteral("0") + separators_.decimal + QString(14, u'0') +
                                      largest.mid(exponent) + u' ';
    const QFontMetricsF metrics(mFont);
    QChar widestDigit = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit)
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widestDigit))
            widestDigit = QChar(digit);
    for (QChar& character : text)
        if (character.isDigit())
            character = widestDigit;
    return text;
}

QSize LastValueLegendItem::minimumOuterSizeHint() const {
    const QFontMetrics metrics(mFont);
    const QSize icon = mParentLegend->iconSize();
    const int width = icon.width() + mParentLegend->iconTextPadding() +
                      metrics.horizontalAdvance(widestText()) + mMargins.left() + mMargins.right();
    const int height = std::max(icon.height(), metrics.height());
    // When this cap applies, draw() elides the text to fit.
    return QSize(std::min(width, mParentPlot->viewport().width() / 2),
                 height + mMargins.top() + mMargins.bottom());
}

}  // namespace chart
