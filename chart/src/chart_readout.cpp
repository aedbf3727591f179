// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart_readout.h"

#include <charconv>
#include <cmath>

#include <QToolTip>

#include "chart/chart_cursors.h"
#include "chart/measurement_chart.h"
#include "line_series.h"

namespace chart {

namespace {

// Finds the sample under the mouse, shows its values in a tooltip and marks it on the chart.
// shownAt() works everything out without changing state; follow() stores its result in shown_ and
// asks for a repaint, and paint() draws from that stored result alone.
constexpr int dotRadius = 3;

QString fullPrecision(double value, const NumberSeparators& separators) {
    char digits[32];
    // to_chars writes a point whatever the locale, so replacing it is enough to get the user's
    // decimal separator; 32 characters hold the shortest form of any double.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return QString::fromLatin1(digits, end - digits).replace(u'.', separators.decimal);
}

// The Y of the series' last point at exactly `x`, if any.
std::optional<double> yAt(const model::Curve& points, double x) {
    // The point before the upper bound is the last one not beyond x. With X values 1, 2, 2, 3 and
    // x = 2 the bound is 3, so index 2 is taken, the later of the two; at bound 0 there is no
    // point before.
    const std::size_t after = points.upperBound(x);
    if (after == 0 || points.x(after - 1) != x)
        return std::nullopt;
    return points.y(after - 1);
}

}  // namespace

ChartReadout::ChartReadout(MeasurementChart& chart, const std::vector<LineSeries*>& series,
                           const ChartScales& scales, const NumberSeparators& separators)
    : chart_(chart), series_(series), scales_(scales), separators_(separators) {}

QString ChartReadout::textAt(QPoint position) const {
    const std::optional<Shown> shown = shownAt(position);
    return shown ? shown->text : QString();
}

std::optional<ChartReadout::Shown> ChartReadout::shownAt(QPoint position) const {
    const QRect plotArea = chart_.axisRect()->rect();
    if (plotArea.isEmpty() || !plotArea.contains(position))
        return std::nullopt;
    const double mouseX = chart_.xAxis->pixelToCoord(position.x());
    std::optional<double> nearest;
    for (const ReadoutLine& line : lines_) {
        // Only this chart's lines decide which sample is nearest; the other chart's still add
        // their values to the text below.
        if (line.chart != &chart_)
            continue;
        const model::Curve& points = series_.at(line.series)->points();
        const std::size_t index = points.nearestIndex(mouseX);
        if (index == points.size())
            continue;
        const double x = points.x(index);
        const double distance = std::abs(x - mouseX);
        // On a tie between series the larger X wins, whatever the order of the lines: with the
        // mouse at 4.5 and candidates 4 and 5, it is 5.
        if (!nearest || distance < std::abs(*nearest - mouseX) ||
            (distance == std::abs(*nearest - mouseX) && x > *nearest))
            nearest = x;
    }
    // Zoomed in between two samples, say to 10.2 to 10.8, the nearest is 10 or 11, out of view,
    // and nothing shows.
    const Limits shownX = scales_.bottom();
    if (!nearest || *nearest < shownX.minimum || *nearest > shownX.maximum)
        return std::nullopt;

    Shown shown{*nearest, {}, QStringLiteral("sample ") + formatNumber(*nearest, separators_)};
    if (const ChartCursors* cursors = chart_.cursors(); cursors && cursors->rate())
        shown.text += QStringLiteral(" (") + formatNumber(*nearest / *cursors->rate(), separators_) +
                      QStringLiteral(" s)");
    for (const ReadoutLine& line : lines_) {
        const std::optional<double> y = yAt(line.chart->points(line.series), *nearest);
        if (!y)
            continue;
        shown.text += u'\n' + formatNumber(*y, separators_) + line.unit + QStringLiteral(" (") +
                      fullPrecision(*y, separators_) + u')';
        if (line.chart == &chart_)
            shown.dots.emplace_back(series_.at(line.series), *y);
    }
    if (const QString note = note_ ? note_() : QString(); !note.isEmpty())
        shown.text += u'\n' + note;
    return shown;
}

void ChartReadout::follow(std::optional<QPoint> position) {
    // Stored even where nothing shows, so that refresh() can bring the readout up once points
    // arrive there.
    position_ = position;
    std::optional<Shown> shown = position ? shownAt(*position) : std::nullopt;
    // The tooltip is shared by the whole application: with nothing of its own showing, the chart
    // must not hide another widget's.
    if (!shown && !shown_)
        return;
    if (shown)
        QToolTip::showText(chart_.mapToGlobal(*position), shown->text, &chart_);
    else
        QToolTip::hideText();
    shown_ = std::move(shown);
    chart_.update();
}

void ChartReadout::paint(QPainter& painter) const {
    if (!shown_ || shown_->dots.empty())
        return;
    const QRect plotArea = chart_.axisRect()->rect();
    painter.save();
    // Keeps dots whose Y lies beyond the value limits from being drawn over the axes and title;
    // restore() lifts the clip again.
    painter.setClipRect(plotArea);
    // Rounded to a whole pixel, and drawn before antialiasing is turned on for the dots, so that
    // the line stays thin.
    const double column = std::round(shown_->dots.front().first->pixelOf(shown_->x, 0).x());
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.drawLine(QLineF(column, plotArea.top(), column, plotArea.bottom()));
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& [series, y] : shown_->dots) {
        const QColor colour = series->pen().color();
        painter.setPen(colour);
        painter.setBrush(colour);
        painter.drawEllipse(series->pixelOf(shown_->x, y), dotRadius, dotRadius);
    }
    painter.restore();
}

}  // namespace chart
