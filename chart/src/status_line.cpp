// SPDX-License-Identifier: GPL-3.0-or-later

#include "status_line.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "chart/measurement_chart.h"
#include "line_series.h"

namespace chart {

namespace {

// Draws the text in a framed box in the corner of the plot area where it hides least of the
// curves. draw() sizes the box from the text, passes over corners that are taken, compares the
// others by covered() and paints the winner. It clears box_ first, so boxRect() tells of the
// latest drawing only. The chart and the list of series are held by reference: both must outlive
// this object, and a series added later is avoided as well.
constexpr int margin = 3;  // around the text, and from the plot area's edge

// Two pixels smaller than the chart's type, and never below 8.
QFont smallerFont(QFont font) {
    // A font sized in points reports a pixel size of -1, so each unit needs its own branch and
    // lower limit.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(8, font.pixelSize() - 2));
    else
        font.setPointSizeF(std::max(6.0, font.pointSizeF() - 1.5));
    return font;
}

}  // namespace

StatusLine::StatusLine(MeasurementChart& chart, const std::vector<LineSeries*>& series,
                       std::function<QRect()> taken)
    : QCPLayerable(&chart, QStringLiteral("overlay")),
      chart_(chart),
      series_(series),
      taken_(std::move(taken)) {}

void StatusLine::applyDefaultAntialiasingHint(QCPPainter* painter) const { painter->setAntialiasing(false); }

QRect StatusLine::clipRect() const { return chart_.axisRect()->rect(); }

// One range query a curve: the span of its points under the box's columns.
double StatusLine::covered(const QRect& box) const {
    double rows = 0;
    for (const LineSeries* series : series_) {
        const model::Curve& points = series->points();
        // right() is the box's last column; the + 1 takes the range to that column's far edge.
        const model::IndexRange under = points.indexRange(
            {chart_.xAxis->pixelToCoord(box.left()), chart_.xAxis->pixelToCoord(box.right() + 1)});
        if (under.begin >= under.end)
            continue;
        const Limits values = points.yLimits(under.begin, under.end);
        // Pixels count downwards, so the maximum is normally the upper end; taking min and max
        // also holds for a reversed axis.
        const double top =
            std::min(series->pixelOf(0, values.maximum).y(), series->pixelOf(0, values.minimum).y());
        const double bottom =
            std::max(series->pixelOf(0, values.maximum).y(), series->pixelOf(0, values.minimum).y());
        // Rows shared by span and box, both ends included: a span from 100 to 150 and a box from
        // 140 to 169 share 151 - 140 = 11. Apart, the difference is negative and counts as 0; a
        // flat curve inside the box counts 1.
        rows += std::max(0.0, std::min(bottom + 1, box.bottom() + 1.0) - std::max(top, double(box.top())));
    }
    return rows;
}

void StatusLine::draw(QCPPainter* painter) {
    box_ = QRect();
    if (text_.isEmpty())
        return;
    const QFont font = smallerFont(chart_.font());
    const QFontMetrics metrics(font);
    const QStringList lines = text_.split(u'\n');
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const QSize size(width + 2 * margin, int(lines.size()) * metrics.height() + 2 * margin);

    const QRect area = chart_.axisRect()->rect().adjusted(margin, margin, -margin, -margin);
    const int left = area.left();
    const int right = area.right() - size.width() + 1;
    const int top = area.top();
    const int bottom = area.bottom() - size.height() + 1;
    const QRect taken = taken_ ? taken_() : QRect();
    // Starting at infinity lets the first free corner win over nothing, and the strict comparison
    // below keeps the earlier corner on a tie.
    double least = INFINITY;
    for (const QPoint corner :
         {QPoint(left, bottom), QPoint(left, top), QPoint(right, bottom), QPoint(right, top)}) {
        const QRect box(corner, size);
        if (box.intersects(taken))
            continue;
        if (const double hidden = covered(box); hidden < least) {
            least = hidden;
            box_ = box;
        }
    }
    // With all four corners taken, the text is still shown, over what is there.
    if (box_.isNull())
        box_ = QRect(QPoint(left, bottom), size);

    painter->setPen(QPen(Qt::darkGray, 1));
    painter->setBrush(QColor(255, 255, 255, 235));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is shrunk
    // to stay within box_.
    painter->drawRect(box_.adjusted(0, 0, -1, -1));
    painter->setPen(QPen(Qt::black, 1));
    painter->setFont(font);
    int row = box_.top() + margin;
    for (const QString& line : lines) {
        painter->drawText(QRect(box_.left() + margin, row, width, metrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, line);
        row += metrics.height();
    }
}

}  // namespace chart
