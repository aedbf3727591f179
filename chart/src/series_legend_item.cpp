// SPDX-License-Identifier: GPL-3.0-or-later

#include "series_legend_item.h"

#include "line_series.h"

namespace chart {

// Draws a legend row for one line series: its line in the icon's place, then the text a derived
// class passes to drawRow(). The series is not owned and must outlive the row.
SeriesLegendItem::SeriesLegendItem(QCPLegend* legend, const LineSeries* series)
    : QCPAbstractLegendItem(legend), series_(series) {}

void SeriesLegendItem::drawRow(QCPPainter* painter, const QString& text, Qt::TextElideMode elision) {
    const QSize icon = mParentLegend->iconSize();
    series_->drawLegendIcon(painter, QRectF(mRect.left(), mRect.top(), icon.width(), mRect.height()));
    painter->setFont(mFont);
    painter->setPen(mTextColor);
    const int textLeft = mRect.left() + icon.width() + mParentLegend->iconTextPadding();
    // QRect's right() is the last pixel inside, hence the + 1.
    const QRect textRect(textLeft, mRect.top(), mRect.right() - textLeft + 1, mRect.height());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(mFont).elidedText(text, elision, textRect.width()));
}

}  // namespace chart
