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
    : SeriesLegendItem(legend, series) {}

void ReferenceLegendItem::draw(QCPPainter* painter) { drawRow(painter, series().name(), Qt::ElideMiddle); }

QSize ReferenceLegendItem::minimumOuterSizeHint() const {
    const QFontMetrics metrics(mFont);
    const QSize icon = mParentLegend->iconSize();
    // Eliding takes a name for wider than its rounded width.
    const int whole = int(std::ceil(QFontMetricsF(mFont).horizontalAdvance(series().name()))) + 1;
    const int text = std::min(whole, nameRoom(mFont));
    return QSize(icon.width() + mParentLegend->iconTextPadding() + text + mMargins.left() + mMargins.right(),
                 std::max(icon.height(), metrics.height()) + mMargins.top() + mMargins.bottom());
}

}  // namespace chart
