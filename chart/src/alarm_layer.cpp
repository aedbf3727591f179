// SPDX-License-Identifier: GPL-3.0-or-later

#include "alarm_layer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "chart/measurement_chart.h"
#include "model/alarm.h"

namespace chart {

namespace {

// Paints an alarm at each replot, reading its excursions and limits from the watch every time, so
// no copy here can go stale. draw() does nothing until a watch is set; otherwise it paints the
// excursion bands first and the limit lines over them. Both are placed through the chart's current
// axes, so they follow a zoom or pan.
constexpr int shadeAlpha = 56;

QColor shadeOf(const QColor& colour) {
    QColor shade = colour;
    shade.setAlpha(shadeAlpha);
    return shade;
}

}  // namespace

const QColor AlarmLayer::colourAbove(230, 110, 0);
const QColor AlarmLayer::colourBelow(0, 110, 230);

AlarmLayer::AlarmLayer(MeasurementChart& chart)
    : QCPLayerable(&chart, QStringLiteral("alarms")), chart_(chart) {}

void AlarmLayer::applyDefaultAntialiasingHint(QCPPainter* painter) const { painter->setAntialiasing(false); }

QRect AlarmLayer::clipRect() const { return chart_.axisRect()->rect(); }

void AlarmLayer::draw(QCPPainter* painter) {
    if (!alarms_)
        return;
    const QRect area = chart_.axisRect()->rect();
    drawExcursions(*painter, area);
    drawLimits(*painter, area);
}

// Bands that meet in a pixel column are drawn as one, so that thousands of
// short excursions in a zoomed-out view neither darken nor cost a rectangle each.
void AlarmLayer::drawExcursions(QCPPainter& painter, const QRect& area) const {
    const std::vector<model::Excursion>& excursions = alarms_->excursions();
    const QCPAxis& xAxis = *chart_.xAxis;
    const double shownFrom = std::min(xAxis.range().lower, xAxis.range().upper);
    const double shownTo = std::max(xAxis.range().lower, xAxis.range().upper);
    // Excursions ascend in both their from and to.
    auto at = std::lower_bound(excursions.begin(), excursions.end(), shownFrom,
                               [](const model::Excursion& e, double x) { return e.to < x; });
    // Half-open in pixels: columns 10 to 12 are left 10 and right 13, so the width is simply right
    // - left.
    struct Band {
        int left;
        int right;  // past its last column
        model::Excursion::Side side;
    };
    std::optional<Band> pending;
    painter.setPen(Qt::NoPen);
    const auto flush = [&] {
        if (!pending)
            return;
        painter.setBrush(shadeOf(pending->side == model::Excursion::Side::above ? colourAbove : colourBelow));
        painter.drawRect(QRect(pending->left, area.top(), pending->right - pending->left, area.height()));
        pending.reset();
    };
    // The ascending order lets the loop stop at the first excursion that starts beyond the shown
    // range.
    for (; at != excursions.end() && at->from <= shownTo; ++at) {
        const double a = xAxis.coordToPixel(at->from);
        const double b = xAxis.coordToPixel(at->to);
        // Ends outside the plot area are cut one column beyond it, where clipRect() hides them.
        const int left = std::clamp(int(std::floor(std::min(a, b))), area.left() - 1, area.right() + 1);
        // Adding 1 keeps even a brief excursion visible: from 10.2 to 10.7 gives left 10 and right
        // 11, one column.
        const int right =
            std::clamp(int(std::floor(std::max(a, b))) + 1, left + 1, std::max(left + 1, area.right() + 2));
        // Since right is exclusive, equality means the bands touch without a gap. A change of side
        // starts a new band, as the colour differs.
        if (pending && pending->side == at->side && left <= pending->right) {
            pending->right = std::max(pending->right, right);
            continue;
        }
        flush();
        pending = Band{left, right, at->side};
    }
    // The loop draws a band only when the next one starts, so the last is still pending here.
    flush();
}

void AlarmLayer::drawLimits(QCPPainter& painter, const QRect& area) const {
    const model::AlarmLimits& limits = alarms_->limits();
    const QCPAxis& yAxis = *chart_.yAxis;
    for (const auto& [limit, colour] :
         {std::pair{limits.above, colourAbove}, std::pair{limits.below, colourBelow}}) {
        if (!limit)
            continue;
        // Kept as a double, so a limit far off the axis is compared without a conversion to int.
        const double row = std::round(yAxis.coordToPixel(*limit));
        if (row < area.top() || row > area.bottom())
            continue;
        painter.setPen(QPen(colour, 1, Qt::DashLine));
        painter.drawLine(QPointF(area.left(), row), QPointF(area.right(), row));
    }
}

}  // namespace chart
