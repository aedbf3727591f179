// SPDX-License-Identifier: GPL-3.0-or-later

#include "cursor_layer.h"

#include <algorithm>
#include <cmath>
#include <limits>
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
constexpr int blockGap = 8;     // between the values and the statistics
constexpr int labelOffset = 3;  // from a line to its label, and between labels

// The pixel rows a curve's 1-pixel line passes through in one pixel column;
// top > bottom where it passes none.
struct Rows {
    double top = INFINITY;
    double bottom = -INFINITY;

    void take(double row) {
        top = std::min(top, row);
        bottom = std::max(bottom, row);
    }
};

// The rows `series` is drawn through in each of the pixel columns [left,
// left + count): those of its points there, and where its lines to the
// neighbouring points cross the column's edges. One range query a column,
// however many points it holds.
std::vector<Rows> drawnRows(const LineSeries& series, const QCPAxis& keyAxis, int left, int count) {
    const model::Curve& points = series.points();
    std::vector<Rows> columns(std::size_t(std::max(0, count)));
    if (points.empty())
        return columns;
    // The row where the line from point `after` - 1 to point `after` is at pixel column `x`.
    const auto crossing = [&](std::size_t after, double x) {
        const QPointF from = series.pixelOf(points.x(after - 1), points.y(after - 1));
        const QPointF to = series.pixelOf(points.x(after), points.y(after));
        if (to.x() <= from.x())
            return to.y();
        return from.y() + (to.y() - from.y()) * std::clamp((x - from.x()) / (to.x() - from.x()), 0.0, 1.0);
    };
    std::size_t begin = points.lowerBound(keyAxis.pixelToCoord(left));
    for (std::size_t at = 0; at < columns.size(); ++at) {
        // As LineSeries draws them: the points from the column's left edge up to the next's.
        const double column = left + double(at);
        const std::size_t end = std::max(begin, points.lowerBound(keyAxis.pixelToCoord(column + 1)));
        Rows& rows = columns[at];
        if (begin < end) {
            const Limits limits = points.yLimits(begin, end);
            rows.take(series.pixelOf(0, limits.minimum).y());
            rows.take(series.pixelOf(0, limits.maximum).y());
        }
        if (begin > 0 && begin < points.size())
            rows.take(crossing(begin, column));
        if (end > 0 && end < points.size())
            rows.take(crossing(end, column + 1));
        begin = end;
    }
    return columns;
}

// A cursor's label and where it goes.
struct CursorLabel {
    QRect* place;
    QColor colour;
    QString text;
    int column;  // of its line
};

// Where `label` goes in the row from `top`: beside its line, to the right
// from `bound` on or to the left up to `bound`, moved on past any line it
// would cross.
QRect besideLine(const CursorLabel& label, bool rightwards, int bound, const std::vector<CursorLabel>& labels,
                 int top, const QFontMetrics& metrics) {
    const int direction = rightwards ? 1 : -1;
    const int width = metrics.horizontalAdvance(label.text);
    // The label's side next to its line.
    int near = rightwards ? std::max(label.column + labelOffset, bound)
                          : std::min(label.column - labelOffset, bound);
    for (bool moved = true; moved;) {
        moved = false;
        const int far = near + direction * (width - 1);
        for (const CursorLabel& other : labels) {
            if (other.column >= std::min(near, far) - 1 && other.column <= std::max(near, far) + 1) {
                near = other.column + direction * labelOffset;
                moved = true;
                break;
            }
        }
    }
    return QRect(rightwards ? near : near - width + 1, top, width, metrics.height());
}

// Places `labels` (in the order of their lines) along the row from `top`,
// each to the right of its line and of the label before; those that would
// run past `right`, from the last, to the left of their lines and of the
// label after. None hides another or crosses a line.
void layOut(const std::vector<CursorLabel>& labels, int top, int right, const QFontMetrics& metrics) {
    int bound = std::numeric_limits<int>::min() / 2;
    for (const CursorLabel& label : labels) {
        *label.place = besideLine(label, true, bound, labels, top, metrics);
        bound = label.place->right() + 1 + labelOffset;
    }
    bound = right;
    for (auto label = labels.rbegin(); label != labels.rend() && label->place->right() > bound; ++label) {
        *label->place = besideLine(*label, false, bound, labels, top, metrics);
        bound = label->place->left() - 1 - labelOffset;
    }
}

// How many of the pixels in rows top..bottom of the columns the curve covers.
double rowsHidden(const std::vector<Rows>& columns, int top, int bottom) {
    double hidden = 0;
    for (const Rows& rows : columns)
        hidden +=
            std::max(0.0, std::min(rows.bottom + 0.5, bottom + 1.0) - std::max(rows.top - 0.5, double(top)));
    return hidden;
}

// The box's type: about 80 % of the chart's, and no smaller than 8 pixels.
QFont boxFont(QFont font) {
    // A font has its size in pixels or in points, and pixelSize() is -1 for the latter, so the
    // unit in use is scaled. 11 pixels become 8.8, rounded to 9; 9 become 7.2, rounded to 7 and
    // raised to 8.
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
        // Each column brought a gap, and the last one's is taken off: widths 20 and 30 give 25 +
        // 35 - 5 = 55. Without columns the result would be negative, hence the maximum with 0.
        return {std::max(0, width - columnGap), metrics.height() * int(rows_.size())};
    }

    void draw(QPainter& painter, const QFontMetrics& metrics, QPoint topLeft) const {
        // Needs the same metrics as size() was given, or the text won't fit the space reserved for
        // it.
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
            // Rows may differ in length: the list grows to the longest one so far and never
            // shrinks, and new columns start at width 0.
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

// Joins QCustomPlot's "legend" layer, which is painted above the curves and axes. The series,
// cursors and separators are held by reference and must outlive this object.
CursorLayer::CursorLayer(MeasurementChart& chart, const std::vector<LineSeries*>& series,
                         const ChartCursors& cursors, const NumberSeparators& separators)
    : QCPLayerable(&chart, QStringLiteral("legend")),
      chart_(chart),
      series_(series),
      cursors_(cursors),
      separators_(separators) {}

// The lines are one pixel wide on whole columns; antialiasing would only blur them.
void CursorLayer::applyDefaultAntialiasingHint(QCPPainter* painter) const { painter->setAntialiasing(false); }

QRect CursorLayer::clipRect() const { return chart_.axisRect()->rect(); }

std::optional<double> CursorLayer::columnOf(double sample) const {
    // The mapping to pixels is done by a series, so without one no cursor has a column, and
    // neither its line nor its label is drawn.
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
        // The limit is 4 pixels at first and then the best distance so far. With A at column 100,
        // B at 103 and the mouse at 102, A is taken at distance 2 and then B at 1. An equal
        // distance also passes, so where both lines coincide B is grabbed.
        if (column && std::abs(*column - position.x()) <= std::min<double>(grabPixels, nearestDistance)) {
            nearest = cursor;
            nearestDistance = std::abs(*column - position.x());
        }
    }
    return nearest;
}

QRect CursorLayer::labelRect(ChartCursors::Cursor cursor) const {
    return cursor == ChartCursors::Cursor::A ? labelOfA_ : labelOfB_;
}

void CursorLayer::drawLines(QCPPainter& painter) const {
    const QRect area = chart_.axisRect()->rect();
    for (const auto& [cursor, colour] :
         {std::pair{ChartCursors::Cursor::A, colourOfA}, std::pair{ChartCursors::Cursor::B, colourOfB}}) {
        const std::optional<double> sample = cursors_.at(cursor);
        if (const std::optional<double> column = sample ? columnOf(*sample) : std::nullopt) {
            painter.setPen(QPen(colour, 1));
            painter.drawLine(QLineF(*column, area.top(), *column, area.bottom()));
        }
    }
}

void CursorLayer::drawLabels(QCPPainter& painter, const QRect& box) {
    labelOfA_ = QRect();
    labelOfB_ = QRect();
    std::vector<CursorLabel> labels;
    for (const auto& [cursor, place, colour, text] :
         {std::tuple{ChartCursors::Cursor::A, &labelOfA_, colourOfA, u"A"},
          std::tuple{ChartCursors::Cursor::B, &labelOfB_, colourOfB, u"B"}}) {
        const std::optional<double> sample = cursors_.at(cursor);
        if (const std::optional<double> column = sample ? columnOf(*sample) : std::nullopt)
            labels.push_back({place, colour, QString::fromUtf16(text), int(*column)});
    }
    std::stable_sort(labels.begin(), labels.end(), [](const CursorLabel& one, const CursorLabel& other) {
        return one.column < other.column;
    });

    const QRect area = chart_.axisRect()->rect();
    const QFontMetrics metrics(chart_.font());
    // Lines at the right edge would put their labels out of sight.
    layOut(labels, area.top() + 1, area.right(), metrics);
    for (const CursorLabel& label : labels) {
        if (label.place->intersects(box))
            label.place->moveTop(box.bottom() + 2);
        painter.setPen(QPen(label.colour, 1));
        painter.drawText(*label.place, Qt::AlignLeft | Qt::AlignTop, label.text);
    }
}

QRect CursorLayer::leastHiding(QSize size) const {
    const QRect area = chart_.axisRect()->rect().adjusted(padding, padding, -padding, -padding);
    const int lefts[] = {area.left(), area.right() - size.width() + 1};
    const int tops[] = {area.top(), area.bottom() - size.height() + 1};
    // The curves' rows under either side, one query a column: the box is
    // placed as fast for 10^9 points as for ten.
    std::vector<std::vector<Rows>> under[2];
    for (int side = 0; side < 2; ++side)
        for (const LineSeries* series : series_)
            under[side].push_back(drawnRows(*series, *chart_.xAxis, lefts[side], size.width()));

    QRect best;
    double leastHidden = INFINITY;
    for (const int top : tops) {
        for (int side = 0; side < 2; ++side) {
            const QRect box(QPoint(lefts[side], top), size);
            double hidden = 0;
            for (const std::vector<Rows>& columns : under[side])
                hidden += rowsHidden(columns, box.top(), box.bottom());
            for (const ChartCursors::Cursor cursor : {ChartCursors::Cursor::A, ChartCursors::Cursor::B}) {
                const std::optional<double> sample = cursors_.at(cursor);
                const std::optional<double> column = sample ? columnOf(*sample) : std::nullopt;
                if (column && *column >= box.left() && *column <= box.right())
                    hidden += box.height();
            }
            if (hidden < leastHidden) {
                leastHidden = hidden;
                best = box;
            }
        }
    }
    return best;
}

void CursorLayer::draw(QCPPainter* painter) {
    box_ = QRect();
    if (!cursors_.anySet())
        return;
    painter->setFont(chart_.font());
    drawLines(*painter);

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
    drawLabels(*painter, box_);
}

}  // namespace chart
