// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <span>

#include <QLineF>
#include <QVector>

#include <qcustomplot.h>

#include "chart/chart_scales.h"
#include "model/curve.h"

namespace chart {

// A chart's line series: a curve of the model of what is plotted (or none),
// drawn as a 1-pixel line from point to point, clipped to the plot area. Where the
// points outnumber the pixel columns, each column draws the span of its points
// joined to its neighbours, which is what drawing every point would give, so a
// redraw costs time in proportion to the pixels rather than the points. It can
// draw every point at one key or one value, which is how an axis with equal
// limits shows them: at its middle. The key axis is taken to run from left to
// right. It is a plottable of its own, as QCustomPlot's are, and is never
// selected: the charts take the mouse themselves.
class LineSeries : public QCPAbstractPlottable {
public:
    // Draws `curve`, which must outlive the series; without one, nothing.
    LineSeries(QCPAxis* keyAxis, QCPAxis* valueAxis, const model::Curve* curve);

    const model::Curve& points() const { return curve_ ? *curve_ : none_; }

    // Draws every point at `key` and/or `value`; nullopt draws it where it is.
    void pinTo(std::optional<double> key, std::optional<double> value);
    // Where the series draws a point at (x, y), in the chart's pixels.
    QPointF pixelOf(double x, double y) const { return {keyPixel(x), valuePixel(y)}; }

    // -1: the series is never hit.
    double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
    // The span of all points, whatever the sign domain or key range asked: the
    // charts' axes are linear and not rescaled to their series.
    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange& inKeyRange = QCPRange()) const override;
    // A 1-pixel line in the series' colour across the middle of `rect`.
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

protected:
    void draw(QCPPainter* painter) override;

private:
    double keyPixel(double x) const;
    double valuePixel(double y) const;
    // Segments joining the points [from, to) one by one.
    void addPointToPoint(std::size_t from, std::size_t to, QVector<QLineF>& lines) const;
    // Segments for the points [first, end), in view and denser than the
    // columns, joined to their neighbours outside the view.
    void addColumns(std::size_t first, std::size_t end, QVector<QLineF>& lines) const;

    const model::Curve* curve_;
    model::Curve none_;
    std::optional<double> pinnedKey_;
    std::optional<double> pinnedValue_;
};

}  // namespace chart
