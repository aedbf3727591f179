// SPDX-License-Identifier: GPL-3.0-or-later

#include "cursor_layer.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "chart/measurement_chart.h"
#include "line_series.h"
#include "measurement_table.h"

namespace chart {

namespace {

constexpr int grabPixels = 4;  // how near a line the mouse takes hold of it
constexpr int padding = 3;     // inside the box, and between it and the frame
constexpr int columnGap = 5;
constexpr int blockGap = 8;  // between the values and the statistics

// The box's type: about 80 % of the chart's, and no smaller than 8 pixels.
QFont boxFont(QFont font) {
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(8, int(std::lround(font.pixelSize() * 0.8))));
    else
        font.setPointSizeF(std::max(6.0, font.pointSizeF() * 0.8));
    return font;
}

// Rows of cells drawn as a table: names to the left, numbers to the right
// of their column.
class TextBlock {
public:
    explicit TextBlock(std::vector<QStringList> rows) : rows_(std::move(rows)) {}

    bool empty() const { return rows_.empty(); }

    QSize size(const QFontMetrics& metrics) const {
        int width = 0;
        for (const int column : widths(metrics))
            width += column + columnGap;
        return {std::max(0, width - columnGap), metrics.height() * int(rows_.size())};
    }

    void draw(QPainter& painter, const QFontMetrics& metrics, QPoint topLeft) const {
        const std::vector<int> columns = widths(metrics);
        int top = topLeft.y();
        for (const QStringList& row : rows_) {
            int left = topLeft.x();
            for (qsizetype column = 0; column < row.size(); ++column) {
                const Qt::Alignment alignment = column == 0 ? Qt::AlignLeft : Qt::AlignRight;
                painter.drawText(QRect(left, top, columns[std::size_t(column)], metrics.height()),
                                 alignment | Qt::AlignVCenter, row[column]);
                left += columns[std::size_t(column)] + columnGap;
            }
            top += metrics.height();
        }
    }

private:
    std::vector<int> widths(const QFontMetrics& metrics) const {
        std::vector<int> columns;
        for (const QStringList& row : rows_) {
            columns.resize(std::max(columns.size(), std::size_t(row.size())), 0);
            for (qsizetype column = 0; column < row.size(); ++column)
                columns[std::size_t(column)] =
                    std::max(columns[std::size_t(column)], metrics.horizontalAdvance(row[column]));
        }
        return columns;
    }

    std::vector<QStringList> rows_;
};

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

    // The cursors' values to the left, the statistics between them beside
    // them, under their own units: half as tall as one table, in type a size
    // smaller than the chart's, so that the box hides little of the curves.
    const MeasurementTable table = measurementTable(cursors_, separators_, TableNumbers::shown);
    const auto statisticsBegin = std::ptrdiff_t(table.statistics);
    const TextBlock values(std::vector(table.rows.begin(), table.rows.begin() + statisticsBegin));
    std::vector<QStringList> statistics;
    if (table.statistics < table.rows.size()) {
        // Their sample and time are empty: the name and the curves' columns.
        const QStringList& header = table.rows.front();
        statistics.push_back(QStringList{QStringLiteral("A to B")} << header.mid(header.size() - 2));
        for (auto row = table.rows.begin() + statisticsBegin; row != table.rows.end(); ++row)
            statistics.push_back(QStringList{row->front()} << row->mid(row->size() - 2));
    }
    const TextBlock between(std::move(statistics));

    const QFont font = boxFont(chart_.font());
    const QFontMetrics metrics(font);
    const QSize valuesSize = values.size(metrics);
    const QSize betweenSize = between.size(metrics);
    const int gap = between.empty() ? 0 : blockGap;
    box_ = leastHiding(QSize(2 * padding + valuesSize.width() + gap + betweenSize.width(),
                             2 * padding + std::max(valuesSize.height(), betweenSize.height())));

    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(QColor(255, 255, 255, 235));
    painter->drawRect(box_.adjusted(0, 0, -1, -1));
    painter->setFont(font);
    const QPoint inside = box_.topLeft() + QPoint(padding, padding);
    values.draw(*painter, metrics, inside);
    between.draw(*painter, metrics, inside + QPoint(valuesSize.width() + gap, 0));
    painter->setFont(chart_.font());
    drawLines(*painter, true);
}

}  // namespace chart
