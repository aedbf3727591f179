#pragma once

#include <QString>

#include <qcustomplot.h>

#include "mainwindow/chart/number_format.h"

namespace chart {

class LineSeries;

// One row of a chart's legend of last values: a short line in the series'
// colour, then the Y of its point of highest X followed by a blank. A series
// without points gives an empty row that keeps its height and line space.
class LastValueLegendItem : public QCPAbstractLegendItem {
    Q_OBJECT
public:
    LastValueLegendItem(QCPLegend* legend, const LineSeries* series);

    void setSeparators(const NumberSeparators& separators) { separators_ = separators; }

    // The row's text; empty when the series holds no points.
    QString text() const;

protected:
    void draw(QCPPainter* painter) override;
    QSize minimumOuterSizeHint() const override;

private:
    const LineSeries* series_;
    NumberSeparators separators_;
};

}  // namespace chart
