// SPDX-License-Identifier: GPL-3.0-or-later

#include "axis_labels.h"

#include <algorithm>

namespace chart {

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

}  // namespace chart
