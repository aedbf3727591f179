// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <qcustomplot.h>

#include "chart/number_format.h"
#include "series_legend_item.h"

namespace chart {

// One row of a chart's legend of last values: a short line in the series'
// colour, then the Y of its point of highest X followed by a blank. A series
// without points gives an empty row that keeps its height and line space.
// The row is as wide as the widest text of a value up to its largest
// magnitude, so that its width does not follow the values shown, but half
// the chart's width at most; a longer text is cut short with an ellipsis.
// Values are written with formatToFit() in a third of the chart's width.
class LastValueLegendItem : public SeriesLegendItem {
    Q_OBJECT
public:
    LastValueLegendItem(QCPLegend* legend, const LineSeries* series);

    void setSeparators(const NumberSeparators& separators) { separators_ = separators; }
    // Room for values up to `magnitude` in either sign; 0 until set.
    void setLargestMagnitude(double magnitude) { largestMagnitude_ = magnitude; }

    // The row's text; empty when the series holds no points.
    QString text() const;

protected:
    void draw(QCPPainter* painter) override;
    QSize minimumOuterSizeHint() const override;

private:
    QString written(double value) const;
    // The text the row keeps room for.
    QString widestText() const;

    NumberSeparators separators_;
    double largestMagnitude_ = 0;
};

}  // namespace chart
