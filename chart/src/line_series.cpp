// SPDX-License-Identifier: GPL-3.0-or-later

#include "line_series.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

// Above this many points per pixel column the series is drawn by columns.
constexpr std::size_t pointsPerColumnToSummarise = 2;

// Pixels far enough off the plot area that a line to them leaves it in their
// direction to well within a pixel; held there, a value far off the axis does
// not turn into an infinite pixel, which draws no line at all.
constexpr double farPixels = 1e12;

// The part of `line` inside `box`, if any (Liang-Barsky). The painter clips
// too, but the far ends of a deep zoom exceed its raster coordinates.
std::optional<QLineF> clipped(const QLineF& line, const QRectF& box) {
    const double along[] = {-line.dx(), line.dx(), -line.dy(), line.dy()};
    const double room[] = {line.x1() - box.left(), box.right() - line.x1(), line.y1() - box.top(),
                           box.bottom() - line.y1()};
    double enter = 0;
    double leave = 1;
    for (int side = 0; side < 4; ++side) {
        if (along[side] == 0) {
            if (room[side] < 0)
                return std::nullopt;
            continue;
        }
        const double at = room[side] / along[side];
        if (along[side] < 0)
            enter = std::max(enter, at);
        else
            leave = std::min(leave, at);
        if (enter > leave)
            return std::nullopt;
    }
    return QLineF(enter > 0 ? line.pointAt(enter) : line.p1(), leave < 1 ? line.pointAt(leave) : line.p2());
}

}  // namespace

LineSeries::LineSeries(QCPAxis* keyAxis, QCPAxis* valueAxis, const model::Curve* curve)
    : QCPAbstractPlottable(keyAxis, valueAxis), curve_(curve) {}

void LineSeries::pinTo(std::optional<double> key, std::optional<double> value) {
    pinnedKey_ = key;
    pinnedValue_ = value;
}

double LineSeries::selectTest(const QPointF&, bool, QVariant*) const { return -1; }

QCPRange LineSeries::getKeyRange(bool& foundRange, QCP::SignDomain) const {
    foundRange = !points().empty();
    return foundRange ? QCPRange(points().x(0), points().x(points().size() - 1)) : QCPRange();
}

QCPRange LineSeries::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange&) const {
    foundRange = !points().empty();
    if (!foundRange)
        return QCPRange();
    const Limits limits = points().yLimits(0, points().size());
    return QCPRange(limits.minimum, limits.maximum);
}

void LineSeries::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
    const double middle = std::floor(rect.center().y());  // on a whole pixel row
    painter->setPen(QPen(mPen.color(), 1));
    painter->drawLine(QLineF(rect.left(), middle, rect.right(), middle));
}

double LineSeries::keyPixel(double x) const {
    return std::clamp(mKeyAxis->coordToPixel(pinnedKey_.value_or(x)), -farPixels, farPixels);
}

double LineSeries::valuePixel(double y) const {
    return std::clamp(mValueAxis->coordToPixel(pinnedValue_.value_or(y)), -farPixels, farPixels);
}

void LineSeries::draw(QCPPainter* painter) {
    if (points().size() < 2 || !mKeyAxis || !mValueAxis)
        return;
    const QRect area = mKeyAxis->axisRect()->rect();
    QVector<QLineF> lines;
    if (pinnedKey_) {
        // Every point in one column: the lines between them cover the span of
        // their values.
        const Limits limits = points().yLimits(0, points().size());
        const double column = keyPixel(0);
        lines.append(QLineF(column, valuePixel(limits.minimum), column, valuePixel(limits.maximum)));
    } else {
        const QCPRange shown = mKeyAxis->range();
        const auto [first, end] = points().indexRange({shown.lower, shown.upper});
        const auto columns = static_cast<std::size_t>(area.width()) + 1;
        if (end - first > pointsPerColumnToSummarise * columns)
            addColumns(first, end, lines);
        else  // with the neighbours outside the view, whose lines cross into it
            addPointToPoint(first > 0 ? first - 1 : 0, std::min(end + 1, points().size()), lines);
    }

    QVector<QLineF> inside;
    inside.reserve(lines.size());
    const QRectF margin = QRectF(area).adjusted(-2, -2, 2, 2);
    for (const QLineF& line : lines)
        if (const std::optional<QLineF> part = clipped(line, margin))
            inside.append(*part);
    applyDefaultAntialiasingHint(painter);
    painter->setPen(mPen);
    painter->setBrush(Qt::NoBrush);
    painter->drawLines(inside);
}

void LineSeries::addPointToPoint(std::size_t from, std::size_t to, QVector<QLineF>& lines) const {
    for (std::size_t i = from + 1; i < to; ++i)
        lines.append(QLineF(keyPixel(points().x(i - 1)), valuePixel(points().y(i - 1)),
                            keyPixel(points().x(i)), valuePixel(points().y(i))));
}

void LineSeries::addColumns(std::size_t first, std::size_t end, QVector<QLineF>& lines) const {
    // Column c holds the points the raster draws at pixel c: those from c up
    // to c + 1, as it truncates coordinates. Drawn one by one they would
    // cover, in that column, the span from their lowest to their highest
    // value, and join its first and last point to the neighbouring columns.
    const QRect area = mKeyAxis->axisRect()->rect();
    const int lastColumn = area.left() + area.width();  // where the upper limit falls
    QPointF previous;
    if (first > 0)
        previous = QPointF(keyPixel(points().x(first - 1)), valuePixel(points().y(first - 1)));
    bool joined = first > 0;
    std::size_t begin = first;
    for (int column = area.left(); begin < end; ++column) {
        const std::size_t columnEnd =
            column >= lastColumn
                ? end
                : std::clamp(points().lowerBound(mKeyAxis->pixelToCoord(column + 1.0)), begin, end);
        if (columnEnd == begin)
            continue;
        if (joined)
            lines.append(QLineF(previous, QPointF(column, valuePixel(points().y(begin)))));
        const Limits limits = points().yLimits(begin, columnEnd);
        const double lowest = valuePixel(limits.minimum);
        const double highest = valuePixel(limits.maximum);
        if (lowest != highest)
            lines.append(QLineF(column, lowest, column, highest));
        previous = QPointF(column, valuePixel(points().y(columnEnd - 1)));
        joined = true;
        begin = columnEnd;
    }
    if (end < points().size())
        lines.append(QLineF(previous, QPointF(keyPixel(points().x(end)), valuePixel(points().y(end)))));
}

}  // namespace chart
