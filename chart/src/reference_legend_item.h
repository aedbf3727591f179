// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "series_legend_item.h"

namespace chart {

// A legend row of a reference curve: a short line in its colour, then its
// name, elided to the room of ten digits so that the legend stays narrow.
class ReferenceLegendItem : public SeriesLegendItem {
    Q_OBJECT
public:
    ReferenceLegendItem(QCPLegend* legend, const LineSeries* series);

protected:
    void draw(QCPPainter* painter) override;
    QSize minimumOuterSizeHint() const override;
};

}  // namespace chart
