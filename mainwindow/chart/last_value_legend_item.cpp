/*
 * Turns the last point a series holds into a painted legend row. Drawing and sizing both take
 * their string from text(), which reads the series on every call, so neither works from a stored
 * copy. The series is held by a bare pointer and must outlive the row.
 */
#include "mainwindow/chart/last_value_legend_item.h"

#include "mainwindow/chart/line_series.h"

namespace chart {

LastValueLegendItem::LastValueLegendItem(QCPLegend* legend, const LineSeries* series)
    : QCPAbstractLegendItem(legend), series_(series) {}

QString LastValueLegendItem::text() const {
    const PointStore& points = series_->points();
    // Checked first because size() - 1 has no valid index to give without points.
    if (points.empty())
        return {};
    // Points are in ascending X; among equal X the last added comes last.
    return formatNumber(points.y(points.size() - 1), separators_) + u' ';
}

void LastValueLegendItem::draw(QCPPainter* painter) {
    const QString rowText = text();
    if (rowText.isEmpty())
        return;
    const QSize icon = mParentLegend->iconSize();
    const int middle = mRect.top() + mRect.height() / 2;
    painter->setPen(QPen(series_->pen().color(), 1));
    painter->drawLine(QLineF(mRect.left(), middle, mRect.left() + icon.width(), middle));

    painter->setFont(mFont);
    painter->setPen(mTextColor);
    const int textLeft = mRect.left() + icon.width() + mParentLegend->iconTextPadding();
    // QRect::right() is left + width - 1, hence the + 1 to reach the row's last pixel column.
    painter->drawText(QRect(textLeft, mRect.top(), mRect.right() - textLeft + 1, mRect.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, rowText);
}

QSize LastValueLegendItem::minimumOuterSizeHint() const {
    const QFontMetrics metrics(mFont);
    const QSize icon = mParentLegend->iconSize();
    const int width = icon.width() + mParentLegend->iconTextPadding() + metrics.horizontalAdvance(text());
    const int height = std::max(icon.height(), metrics.height());
    return QSize(width + mMargins.left() + mMargins.right(), height + mMargins.top() + mMargins.bottom());
}

}  // namespace chart
