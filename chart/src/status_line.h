// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <vector>

#include <QRect>
#include <QString>

#include <qcustomplot.h>

namespace chart {

class LineSeries;
class MeasurementChart;

// A few short lines of text on a chart, such as a recording's state, in a
// small framed box in a corner of the plot area, drawn as part of the chart
// (so also into its images), in type a little smaller than the chart's. Of
// the corners not taken (by the cursors' box), the one where the box covers
// the least of the curves' vertical spans, the first of bottom left, top
// left, bottom right, top right among equals: a recording's newest points
// come in at the right. No text, no box.
class StatusLine : public QCPLayerable {
public:
    // `series`: the chart's own, which the box avoids; `taken`: where
    // something else is drawn before it, or an empty rectangle.
    StatusLine(MeasurementChart& chart, const std::vector<LineSeries*>& series, std::function<QRect()> taken);

    const QString& text() const { return text_; }
    void setText(const QString& text) { text_ = text; }
    // Where the box was last drawn; empty when it was not.
    QRect boxRect() const { return box_; }

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    QRect clipRect() const override;
    void draw(QCPPainter* painter) override;

private:
    // How much of the curves' vertical span in its columns `box` covers.
    double covered(const QRect& box) const;

    MeasurementChart& chart_;
    const std::vector<LineSeries*>& series_;
    std::function<QRect()> taken_;
    QString text_;
    QRect box_;
};

}  // namespace chart
