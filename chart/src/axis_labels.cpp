// SPDX-License-Identifier: GPL-3.0-or-later

#include "axis_labels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace chart {

// Picks the tick values that fit an axis' pixel length and writes one label for each, remembering
// that length so that fitAxisLength() can tell when a later layout has outdated them.
AxisLabels::AxisLabels(QCPAxis* axis) : axis_(axis) {}

int AxisLabels::axisLength() const {
    return axis_->orientation() == Qt::Vertical ? axis_->axisRect()->height() : axis_->axisRect()->width();
}

QString AxisLabels::labelText(double value, const QFontMetricsF& metrics, int significant) const {
    return formatToFit(
        value, separators_, axis_->parentPlot()->viewport().width() / 3.0,
        [&metrics](const QString& text) { return metrics.horizontalAdvance(text); }, significant);
}

void AxisLabels::generate(const QCPRange&, const QLocale&, QChar, int, QVector<double>& ticks,
                          QVector<double>* subTicks, QVector<QString>* tickLabels) {
    const QFontMetricsF metrics(axis_->tickLabelFont());
    const auto extent = [&](double value) {
        return axis_->orientation() == Qt::Vertical ? metrics.height()
                                                    : metrics.horizontalAdvance(labelText(value, metrics));
    };
    lengthUsed_ = axisLength();
    if (rate_ && generateTime(metrics, ticks, tickLabels)) {
        if (subTicks)
            subTicks->clear();
        return;
    }
    const std::vector<double> values =
        labelValues(limits_.minimum, limits_.maximum, lengthUsed_, extent, metrics.height() / 10, steps_);
    ticks = QVector<double>(values.begin(), values.end());
    if (subTicks)
        subTicks->clear();
    if (tickLabels) {
        // Labels a few doubles apart need all of a double's digits.
        for (int significant = 15; significant <= 17; ++significant) {
            tickLabels->clear();
            for (double tick : ticks)
                tickLabels->append(labelText(tick, metrics, significant));
            if (std::adjacent_find(tickLabels->begin(), tickLabels->end()) == tickLabels->end())
                break;
        }
    }
}

bool AxisLabels::generateTime(const QFontMetricsF& metrics, QVector<double>& ticks,
                              QVector<QString>* tickLabels) const {
    const std::vector<TimeLabel> labels = timeLabels(
        limits_.minimum, limits_.maximum, *rate_, lengthUsed_,
        [&metrics](const std::string& text) {
            return metrics.horizontalAdvance(QString::fromStdString(text));
        },
        metrics.height() / 10, QString(separators_.decimal).toStdString());
    if (labels.empty())
        return false;
    ticks.clear();
    if (tickLabels)
        tickLabels->clear();
    for (const TimeLabel& label : labels) {
        ticks.append(label.sample);
        if (tickLabels)
            tickLabels->append(QString::fromStdString(label.text));
    }
    return true;
}

namespace {

constexpr double largest = std::numeric_limits<double>::max();

}  // namespace

// QCustomPlot maps a coordinate through the axis' span, which must be
// positive and finite: only rounding takes a chart's limits beyond the
// largest double, and the largest double, with no room above, is shown one
// double in.
Limits showLimits(QCPAxis* axis, AxisLabels& labels, Limits limits, LabelSteps steps) {
    QCPRange range;
    if (limits.maximum > limits.minimum) {
        if (!std::isfinite(limits.maximum - limits.minimum)) {
            const double middle = limits.minimum / 2 + limits.maximum / 2;
            const double half = std::nextafter(largest, 0.0) / 2;
            limits = {middle - half, middle + half};
        }
        range = {limits.minimum, limits.maximum};
    } else {
        double value = limits.minimum;
        if (std::abs(value) == largest)
            value = std::nextafter(value, 0.0);
        const double half = std::max(1.0, std::min(std::abs(value) / 2, largest - std::abs(value)));
        limits = {value, value};
        range = {value - half, value + half};
    }
    labels.setLimits(limits, steps);
    // setRange() ignores spans beyond 1e250 or below 1e-280; the ends set one
    // by one take any, set in the order that keeps them apart on the way.
    if (range.lower < axis->range().upper) {
        axis->setRangeLower(range.lower);
        axis->setRangeUpper(range.upper);
    } else {
        axis->setRangeUpper(range.upper);
        axis->setRangeLower(range.lower);
    }
    return limits;
}

}  // namespace chart
