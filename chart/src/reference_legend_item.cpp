// SPDX-License-Identifier: GPL-3.0-or-later

#include "reference_legend_item.h"

#include <algorithm>
#include <cmath>

#include "line_series.h"

namespace chart {

namespace {

// The room a name may take: ten digits' worth.
int nameRoom(const QFont& font) { return QFontMetrics(font).horizontalAdvance(QString(10, u'0')); }

}  // namespace

ReferenceLegendItem::ReferenceLegendItem(QCPLegend* legend, const LineSeries* series)
    : QCPAbstractLegendItem(legend), series_(series) {}

void ReferenceLegendItem::draw(QCPPainter* painter) {
    const QSize icon = mParentLegend->iconSize();
    series_->drawLegendIcon(painter, QRectF(mRect.left(), mRect.top(), icon.width(), mRect.height()));
    painter->setFont(mFont);
    painter->setPen(mTextColor);
    const int textLeft = mRect.left() + icon.width() + mParentLegend->iconTextPadding();
    const QRect textRect(textLeft, mRect.top(), mRect.right() - textLeft + 1, mRect.height());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(mFont).elidedText(series_->name(), Qt::ElideMiddle, textRect.width()));
}

QSize ReferenceLegendItem::minimumOuterSizeHint() const {
    const QFontMetrics metrics(mFont);
    const QSize icon = mParentLegend->iconSize();
    // Eliding takes a name for wider than its rounded width.
    const int whole = int(std::ceil(QFontMetricsF(mFont).horizontalAdvance(series_->name()))) + 1;
    const int text = std::min(whole, nameRoom(mFont));
    return QSize(icon.width() + mParentLegend->iconTextPadding() + text + mMargins.left() + mMargins.right(),
                 std::max(icon.height(), metrics.height()) + mMargins.top() + mMargins.bottom());
}

}  // namespace chart
