// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include <QVector>

#include <qcustomplot.h>

#include "chart/chart_scales.h"
#include "chart/label_values.h"
#include "chart/number_format.h"

namespace chart {

// The ticks and labels of one chart axis: a tick at each of labelValues() for
// the axis' limits and steps, written with formatToFit() in a third of the
// chart's width, so that the plot area keeps its room, with 15 significant
// digits, or up to 17 where neighbours would read alike. It measures the
// labels in the axis' tick label font, their gap a tenth of its height,
// against the axis' length as the last layout left it, and ignores the range
// QCustomPlot shows (equal limits are shown around their value).
class AxisLabels : public QCPAxisTicker {
public:
    explicit AxisLabels(QCPAxis* axis);

    void setLimits(Limits limits, LabelSteps steps) {
        limits_ = limits;
        steps_ = steps;
    }
    void setSeparators(const NumberSeparators& separators) { separators_ = separators; }
    // At a rate (samples a second), labels in time at round times
    // (timeLabels()) where it writes them; nothing: in samples.
    void setTime(std::optional<double> rate) { rate_ = rate; }
    std::optional<double> time() const { return rate_; }

    // False when a layout changed the axis' length since the labels were
    // chosen: one more replot settles them.
    bool fitAxisLength() const { return lengthUsed_ == axisLength(); }

    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                  QVector<double>& ticks, QVector<double>* subTicks, QVector<QString>* tickLabels) override;

private:
    int axisLength() const;
    // Time labels, where the limits allow them: false otherwise.
    bool generateTime(const QFontMetricsF& metrics, QVector<double>& ticks,
                      QVector<QString>* tickLabels) const;
    QString labelText(double value, const QFontMetricsF& metrics, int significant = 15) const;

    QCPAxis* axis_;
    Limits limits_;
    LabelSteps steps_ = LabelSteps::fromOne;
    NumberSeparators separators_;
    std::optional<double> rate_;
    int lengthUsed_ = -1;
};

// Shows `limits` on the axis and its labels; returns the limits shown, which
// differ only where QCustomPlot could not map them: a span beyond the largest
// double is cut to the largest around its middle, and equal limits are shown
// around their value, which then sits at the axis' middle.
Limits showLimits(QCPAxis* axis, AxisLabels& labels, Limits limits, LabelSteps steps);

}  // namespace chart
