// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <qcustomplot.h>

namespace chart {

class LineSeries;

// A legend row of one line series: a short line in its colour, then a text
// the row's kind chooses.
class SeriesLegendItem : public QCPAbstractLegendItem {
    Q_OBJECT
public:
    SeriesLegendItem(QCPLegend* legend, const LineSeries* series);

    const LineSeries& series() const { return *series_; }

protected:
    // Draws the series' line, then `text` cut to the room left, as `elision` says.
    void drawRow(QCPPainter* painter, const QString& text, Qt::TextElideMode elision);

private:
    const LineSeries* series_;
};

}  // namespace chart
