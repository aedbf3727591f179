// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <vector>

#include <QRect>

#include <qcustomplot.h>

#include "chart/chart_cursors.h"
#include "chart/number_format.h"

namespace chart {

class LineSeries;
class MeasurementChart;

// Draws the cursors on a chart, as part of the chart (so also into images):
// each set cursor a vertical line across the plot area at its sample, in its
// own colour, labelled "A" or "B" at its top; and while one is set, the
// measurement box (see measurementTable()), the values beside the statistics
// in smaller type, in the corner of the plot area where it hides the fewest
// pixels of the chart's own curves and of the lines (of equally good corners
// the first of top left, top right, bottom left, bottom right). Labels that
// would meet stand side by side, the left line's first (A's on one line),
// crossed by no line, and left of their lines where they would run off the
// right edge; a label the box would hide stands just below it.
class CursorLayer : public QCPLayerable {
public:
    static const QColor colourOfA;
    static const QColor colourOfB;

    // `series`: the chart's own, which the box avoids.
    CursorLayer(MeasurementChart& chart, const std::vector<LineSeries*>& series, const ChartCursors& cursors,
                const NumberSeparators& separators);

    // The cursor whose line is drawn within a few pixels of `position` in
    // the plot area (the nearer one), if any.
    std::optional<ChartCursors::Cursor> lineAt(QPoint position) const;
    // Where the box was last drawn; empty when it was not.
    QRect boxRect() const { return box_; }
    // Where the cursor's label was last drawn; empty when it was not.
    QRect labelRect(ChartCursors::Cursor cursor) const;

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    QRect clipRect() const override;
    void draw(QCPPainter* painter) override;

private:
    // The column in the chart's pixels where `sample` is drawn, if in view.
    std::optional<double> columnOf(double sample) const;
    void drawLines(QCPPainter& painter) const;
    // Places the set cursors' labels, clear of each other and of `box`, and draws them.
    void drawLabels(QCPPainter& painter, const QRect& box);
    // The corner of the plot area for a box of `size` hiding the least.
    QRect leastHiding(QSize size) const;

    MeasurementChart& chart_;
    const std::vector<LineSeries*>& series_;
    const ChartCursors& cursors_;
    const NumberSeparators& separators_;
    QRect box_;
    QRect labelOfA_;
    QRect labelOfB_;
};

}  // namespace chart
