// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QRect>

#include <qcustomplot.h>

namespace model {
class AlarmWatch;
}  // namespace model

namespace chart {

class MeasurementChart;

// Draws an alarm on a chart, behind its curves and as part of it (so also
// into its images): each limit as a dashed horizontal line across the plot
// area, and each excursion beyond one as a translucent band over its X
// range, the whole height of the plot area, at least a pixel wide.
class AlarmLayer : public QCPLayerable {
public:
    static const QColor colourAbove;
    static const QColor colourBelow;

    // On the chart's layer "alarms", which must exist.
    explicit AlarmLayer(MeasurementChart& chart);

    // What is drawn: nothing without. It must outlive the layer or the next call.
    void setAlarms(const model::AlarmWatch* alarms) { alarms_ = alarms; }
    const model::AlarmWatch* alarms() const { return alarms_; }

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    QRect clipRect() const override;
    void draw(QCPPainter* painter) override;

private:
    void drawExcursions(QCPPainter& painter, const QRect& area) const;
    void drawLimits(QCPPainter& painter, const QRect& area) const;

    MeasurementChart& chart_;
    const model::AlarmWatch* alarms_ = nullptr;
};

}  // namespace chart
