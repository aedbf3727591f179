// SPDX-License-Identifier: GPL-3.0-or-later

#include "cursor_layer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "chart/measurement_chart.h"
#include "line_series.h"
#include "measurement_table.h"

namespace chart {

namespace {

constexpr int grabPixels = 4;  // how near a line the mouse takes hold of it
constexpr int padding = 4;     // inside the box, and between it and the frame
constexpr int columnGap = 10;

}  // namespace

const QColor CursorLayer::colourOfA = QColor(0x80, 0x00, 0x80);  // purple
const QColor CursorLayer::colourOfB = QColor(0x00, 0x80, 0x80);  // teal

CursorLayer::CursorLayer(MeasurementChart& chart, const std::vector<LineSeries*>& series,
                         const ChartCursors& cursors, const NumberSeparators& separators)
    : QCPLayerable(&chart, QStringLiteral("legend")),
      chart_(chart),
      series_(series),
      cursors_(cursors),
      separators_(separators) {}

void CursorLayer::applyDefaultAntialiasingHint(QCPPainter* painter) const { painter->setAntialiasing(false); }

QRect CursorLayer::clipRect() const { return chart_.axisRect()->rect(); }

std::optional<double> CursorLayer::columnOf(double sample) const {
    if (series_.empty())
        return std::nullopt;
    const Limits shown = chart_.visibleXRange();
    if (sample < shown.minimum || sample > shown.maximum)
        return std::nullopt;
    return std::round(series_.front()->pixelOf(sample, 0).x());
}

std::optional<ChartCursors::Cursor> CursorLayer::lineAt(QPoint position) const {
    if (!chart_.axisRect()->rect().contains(position))
        return std::nullopt;
    std::optional<ChartCursors::Cursor> nearest;
    double nearestDistance = grabPixels + 1;
    for (const ChartCursors::Cursor cursor : {ChartCursors::Cursor::A, ChartCursors::Cursor::B}) {
        const std::optional<double> sample = cursors_.at(cursor);
        const std::optional<double> column = sample ? columnOf(*sample) : std::nullopt;
        if (column && std::abs(*column - position.x()) <= std::min<double>(grabPixels, nearestDistance)) {
            nearest = cursor;
            nearestDistance = std::abs(*column - position.x());
        }
    }
    return nearest;
}

void CursorLayer::drawLines(QCPPainter& painter, bool labels) const {
    const QRect area = chart_.axisRect()->rect();
    const QFontMetrics metrics(chart_.font());
    for (const auto& [cursor, colour, label] : {std::tuple{ChartCursors::Cursor::A, colourOfA, u"A"},
                                                std::tuple{ChartCursors::Cursor::B, colourOfB, u"B"}}) {
        const std::optional<double> sample = cursors_.at(cursor);
        const std::optional<double> column = sample ? columnOf(*sample) : std::nullopt;
        if (!column)
            continue;
        painter.setPen(QPen(colour, 1));
        if (labels)
            painter.drawText(QPointF(*column + 3, area.top() + metrics.ascent() + 1),
                             QString::fromUtf16(label));
        else
            painter.drawLine(QLineF(*column, area.top(), *column, area.bottom()));
    }
}

double CursorLayer::hiddenBy(const QRect& box) const {
    double hidden = 0;
    const double from = chart_.xAxis->pixelToCoord(box.left());
    const double to = chart_.xAxis->pixelToCoord(box.right());
    for (const LineSeries* series : series_) {
        const PointStore& points = series->points();
        const std::size_t begin = points.lowerBound(std::min(from, to));
        const std::size_t end = points.upperBound(std::max(from, to));
        if (begin >= end)
            continue;
        const Limits limits = points.yLimits(begin, end);
        const double top = series->pixelOf(0, limits.maximum).y();
        const double bottom = series->pixelOf(0, limits.minimum).y();
        hidden +=
            std::max(0.0, std::min<double>(bottom + 1, box.bottom()) - std::max<double>(top - 1, box.top()));
    }
    for (const ChartCursors::Cursor cursor : {ChartCursors::Cursor::A, ChartCursors::Cursor::B}) {
        const std::optional<double> sample = cursors_.at(cursor);
        const std::optional<double> column = sample ? columnOf(*sample) : std::nullopt;
        if (column && *column >= box.left() && *column <= box.right())
            hidden += box.height();
    }
    return hidden;
}

QRect CursorLayer::leastHiding(QSize size) const {
    const QRect area = chart_.axisRect()->rect().adjusted(padding, padding, -padding, -padding);
    const QRect corners[] = {
        QRect(area.topLeft(), size),
        QRect(QPoint(area.right() - size.width() + 1, area.top()), size),
        QRect(QPoint(area.left(), area.bottom() - size.height() + 1), size),
        QRect(QPoint(area.right() - size.width() + 1, area.bottom() - size.height() + 1), size),
    };
    return *std::min_element(
        std::begin(corners), std::end(corners),
        [this](const QRect& one, const QRect& other) { return hiddenBy(one) < hiddenBy(other); });
}

void CursorLayer::draw(QCPPainter* painter) {
    box_ = QRect();
    if (!cursors_.anySet())
        return;
    painter->setFont(chart_.font());
    drawLines(*painter, false);

    const std::vector<QStringList> rows = measurementTable(cursors_, separators_);
    const QFontMetrics metrics(chart_.font());
    std::vector<int> widths(rows.front().size(), 0);
    for (const QStringList& row : rows)
        for (qsizetype column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], metrics.horizontalAdvance(row[column]));
    int width = 2 * padding + columnGap * int(widths.size() - 1);
    for (const int columnWidth : widths)
        width += columnWidth;
    box_ = leastHiding(QSize(width, 2 * padding + metrics.height() * int(rows.size())));

    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(QColor(255, 255, 255, 235));
    painter->drawRect(box_.adjusted(0, 0, -1, -1));
    int top = box_.top() + padding;
    for (const QStringList& row : rows) {
        int left = box_.left() + padding;
        for (qsizetype column = 0; column < row.size(); ++column) {
            // Names to the left, numbers to the right of their column.
            const Qt::Alignment alignment = column == 0 ? Qt::AlignLeft : Qt::AlignRight;
            painter->drawText(QRect(left, top, widths[column], metrics.height()),
                              alignment | Qt::AlignVCenter, row[column]);
            left += widths[column] + columnGap;
        }
        top += metrics.height();
    }
    drawLines(*painter, true);
}

}  // namespace chart
